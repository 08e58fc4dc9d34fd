/*
 * Gives windows default commands: the state commands and close act on the window itself, while
 * smart layout does nothing and no tools window is reported.
 */
#include "business/widgets/CKXWindowBase.h"

CKXWindowBase::CKXWindowBase(QWidget *parent) : CKXTriggerFrame(parent) {}

void CKXWindowBase::setMinWindow()
{
    setWindowState(Qt::WindowMinimized);
}

void CKXWindowBase::setMaxWindow()
{
    setWindowState(Qt::WindowMaximized);
}

void CKXWindowBase::setRestoreWindow()
{
    setWindowState(Qt::WindowNoState);
}

void CKXWindowBase::setCloseWindow()
{
    close();
}

void CKXWindowBase::setSmartLayoutWindow() {}

CKXWindowBase *CKXWindowBase::getToolsetWnd()
{
    return nullptr;
}
