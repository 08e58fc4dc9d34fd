/*
 * Constructs the frame through initWindow(), which does nothing.
 */
#include "business/widgets/CTabBarFrame.h"

CTabBarFrame::CTabBarFrame(QWidget *parent) : QFrame(parent)
{
    initWindow();
}
