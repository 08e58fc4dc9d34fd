/*
 * Runs a stack-built CMessageBoxPri modally and reads its result after exec(), before the box is
 * destroyed.
 */
#include "updater/CMessageBox.h"

#include "updater/CMessageBoxPri.h"

int CMessageBox::show(QWidget *parent, const QString &title, const QString &text, int buttons, int focus,
                      bool showClose)
{
    CMessageBoxPri box(parent, CMessageBoxPri::Information, title, text, buttons, focus, showClose);
    box.exec();
    return box.result();
}
