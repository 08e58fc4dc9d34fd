/*
 * Reads the window's native handle, creates the shadow on it, then passes over the struct's look
 * values.
 */
#include "business/widgets/KXPopupShadow.h"

#include "ui/KXShadow.h"

#include <QWidget>

void KXPopupShadow::attach(KXShadow &shadow, QWidget *window) const
{
    shadow.Create(KXWindowHandle(window->winId()));
    shadow.SetDarkness(darkness);
    shadow.SetSharpness(sharpness);
    shadow.SetSize(size);
    shadow.SetPosition(offsetX, offsetY);
}
