#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;

// Lets the visible rows of a QListWidget with very many rows share a pool of
// row widgets: only about as many widgets as fit on screen are ever made, and
// widgets of rows that scrolled completely out of view move to rows that came
// into view. Pooled widgets are never destroyed while the list lives (they
// are children of its viewport). Set the factory and the data handler before
// the list is shown or gets rows. GUI thread only.
//
// Pooled widgets are plain children of the viewport kept on their row's
// rectangle, not item widgets of the list: placing an item widget makes the
// list lay out every row again, which costs a full layout per scroll step on
// a long list. So QListWidget::itemWidget() knows only widgets the client set
// itself; itemWidget() here (and CKXList::itemWidget()) knows both.
class QtListItemWidgetSharedManager : public QObject
{
    Q_OBJECT
public:
    using UseSharedHandler = std::function<bool(QListWidgetItem *)>;
    using WidgetFactory = std::function<QWidget *(QListWidgetItem *)>;
    using DataHandler = std::function<void(QListWidgetItem *, QWidget *)>;

    explicit QtListItemWidgetSharedManager(QListWidget *list); // the list becomes the parent
    ~QtListItemWidgetSharedManager() override;

    void setItemUseSharedHandler(UseSharedHandler handler);
    void setItemWidgetFactory(WidgetFactory factory);
    void setItemWidgetDataHandler(DataHandler handler);

    // Gives every visible row without an item widget one. Does nothing while
    // the list is hidden.
    void refreshWidgets();
    // The row the widget currently shows, or null.
    QListWidgetItem *widgetItem(QWidget *widget);
    // The widget the row shows: one the client set on it with setItemWidget,
    // else the pooled widget bound to it; null when it has neither.
    QWidget *itemWidget(QListWidgetItem *item) const;
    // The same for any list: asks the list's manager when it has one.
    static QWidget *rowWidget(const QListWidget *list, QListWidgetItem *item);
    int poolSize() const { return m_pool.size(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    QWidget *getItemWidget(QListWidgetItem *item);

private:
    QListWidgetItem *boundItem(QWidget *widget) const; // null when the row is gone
    QWidget *pooledWidget(QListWidgetItem *item) const;  // bound to the row, or null
    QList<QListWidgetItem *> rowsWithoutWidget() const; // visible ones, top to bottom
    QList<QWidget *> freeWidgets(); // unbound or bound to a row out of view
    void refresh(bool follow); // follow: also check the widgets already placed
    void place(QWidget *widget, QListWidgetItem *item);
    // Moves bound widgets onto their rows' current rectangles; hides widgets
    // whose row went, is hidden or got a widget from the client.
    void followRows();

    UseSharedHandler m_useShared;
    WidgetFactory m_factory;
    DataHandler m_dataHandler;
    QList<QWidget *> m_pool;
    QList<QWidget *> m_free; // during a refresh: widgets that may move, in pool order
    // Persistent indexes follow sorting and turn invalid when the row goes.
    QHash<QWidget *, QPersistentModelIndex> m_bindings;
    QListWidget *m_list;
    bool m_refreshing = false;
};
