#pragma once

#include <QFrame>
#include <QTabBar>

class CStyleSheetStackedWidget;

// A tab bar in a 40 px header over a page stack; tab i and page i always go
// together. The tab bar's look switches between a one-tab and a several-tab
// style after every add and remove. Removed pages are not deleted: they stay
// hidden children of the stack and belong to the caller.
class CTabWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CTabWidget(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &label);
    void removeTab(int index);
    void removeTab(QWidget *page);
    // Does not restyle.
    void clear();
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget *currentWidget() const;
    void setCurrentWidget(QWidget *page);
    int indexOf(QWidget *page) const;
    void setTabButton(int index, QTabBar::ButtonPosition position, QWidget *button);
    QTabBar *tabBar() const { return m_tabBar; }

    static const QString &singleTabStyle();
    static const QString &multiTabStyle();

protected:
    void initWindow();

protected slots:
    void on_tabIndexChange(int index);

private:
    void restyle();

    QTabBar *m_tabBar = nullptr;
    CStyleSheetStackedWidget *m_stack = nullptr;
};
