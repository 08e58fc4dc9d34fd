#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab widget without border or background.
class CStyleSheetTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CStyleSheetTabWidget(QWidget *parent = nullptr);

    void removeTab(int index);
    // Nothing when the page is not one of the tabs.
    void removeTab(QWidget *page);
    void setTabButton(int index, QTabBar::ButtonPosition position, QWidget *button);
};
