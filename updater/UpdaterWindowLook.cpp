/*
 * Attaches the shadow and computes drag positions for the updater's windows, holding no state
 * itself.
 */
#include "updater/UpdaterWindowLook.h"

#include "ui/KXShadow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void UpdaterWindowLook::attachShadow(KXShadow &shadow, QWidget *window)
{
    shadow.Create(KXWindowHandle(window->winId()));
    shadow.SetDarkness(50);
    shadow.SetSharpness(20);
    shadow.SetSize(11);
    shadow.SetPosition(0, 2);
}

QPoint UpdaterWindowLook::dragTarget(const QPoint &globalCursor, const QPoint &offset)
{
    // With cursor (500, 10) and offset (20, 30) this is (480, -20); an area top of 0 raises it to
    // (480, 0).
    QPoint to = globalCursor - offset;
    if (const QScreen *screen = QGuiApplication::screenAt(globalCursor)) {
        const QRect area = screen->availableGeometry();
        to.setX(qMax(to.x(), area.left()));
        to.setY(qMax(to.y(), area.top()));
    }
    return to;
}
