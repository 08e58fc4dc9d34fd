/*
 * Gives the pop-up window flags that keep it frameless and on top.
 */
#include "business/widgets/editors/CComboBoxPopFrame.h"

CComboBoxPopFrame::CComboBoxPopFrame(QWidget *parent) : CPopUpFrame(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}
