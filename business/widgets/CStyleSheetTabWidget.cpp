/*
 * Extends QTabWidget with tab removal by page and direct setting of tab buttons.
 */
#include "business/widgets/CStyleSheetTabWidget.h"

CStyleSheetTabWidget::CStyleSheetTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setStyleSheet(QStringLiteral("CStyleSheetTabWidget{border:0px; background:transparent;}"));
}

// The page overload would hide QTabWidget::removeTab() from callers, so the index form is
// forwarded here.
void CStyleSheetTabWidget::removeTab(int index)
{
    QTabWidget::removeTab(index);
}

void CStyleSheetTabWidget::removeTab(QWidget *page)
{
    const int index = indexOf(page);
    if (index >= 0)
        QTabWidget::removeTab(index);
}

void CStyleSheetTabWidget::setTabButton(int index, QTabBar::ButtonPosition position, QWidget *button)
{
    tabBar()->setTabButton(index, position, button);
}
