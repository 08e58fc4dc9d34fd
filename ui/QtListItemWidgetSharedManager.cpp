/*
 * Keeps a small set of widgets on the visible rows of a list and hands them on to other rows as
 * the list moves. A full refresh collects the rows that show no widget yet, then the widgets that
 * may move, binds one to each row it can serve through a persistent model index, and finally
 * aligns the widgets already placed. Model changes, resizing and showing start a full refresh,
 * scrolling starts one without the final alignment, and a viewport paint starts the alignment
 * alone. While a refresh runs, m_refreshing turns nested requests away, because they would replace
 * the list of free widgets in use.
 */
#include "ui/QtListItemWidgetSharedManager.h"

#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>

namespace {

// Vertical step of the scan for visible rows, in pixels.
constexpr int kScanStep = 10;

} // namespace

QtListItemWidgetSharedManager::QtListItemWidgetSharedManager(QListWidget *list)
    : QObject(list)
    , m_useShared([](QListWidgetItem *) { return true; })
    , m_list(list)
{
    m_list->installEventFilter(this);
    // The list lays its rows out again without telling anyone (a hidden row,
    // a new width, a new size hint); the repaint that follows always comes
    // through the viewport, and the widgets follow their rows there.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::indexesMoved, this, &QtListItemWidgetSharedManager::refreshWidgets);
    QAbstractItemModel *model = m_list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(model, &QAbstractItemModel::rowsMoved, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(model, &QAbstractItemModel::layoutChanged, this, &QtListItemWidgetSharedManager::refreshWidgets);
    // Scrolling moves the viewport's children with the rows: the placed
    // widgets need not be checked then.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(false); });
}

QtListItemWidgetSharedManager::~QtListItemWidgetSharedManager() = default;

void QtListItemWidgetSharedManager::setItemUseSharedHandler(UseSharedHandler handler)
{
    m_useShared = std::move(handler);
}

void QtListItemWidgetSharedManager::setItemWidgetFactory(WidgetFactory factory)
{
    m_factory = std::move(factory);
}

void QtListItemWidgetSharedManager::setItemWidgetDataHandler(DataHandler handler)
{
    m_dataHandler = std::move(handler);
}

QListWidgetItem *QtListItemWidgetSharedManager::boundItem(QWidget *widget) const
{
    // value() yields an invalid index for a widget that has no binding, so an unbound widget and
    // one whose row was removed both come out as null.
    const QPersistentModelIndex index = m_bindings.value(widget);
    if (!index.isValid())
        return nullptr;
    return m_list->item(index.row());
}

QWidget *QtListItemWidgetSharedManager::pooledWidget(QListWidgetItem *item) const
{
    if (!item)
        return nullptr;
    for (QWidget *widget : m_pool) {
        if (boundItem(widget) == item)
            return widget;
    }
    return nullptr;
}

QWidget *QtListItemWidgetSharedManager::itemWidget(QListWidgetItem *item) const
{
    if (!item || item->listWidget() != m_list)
        return nullptr;
    if (QWidget *own = m_list->itemWidget(item))
        return own;
    return pooledWidget(item);
}

QWidget *QtListItemWidgetSharedManager::rowWidget(const QListWidget *list, QListWidgetItem *item)
{
    if (!list || !item)
        return nullptr;
    if (QWidget *own = list->itemWidget(item))
        return own;
    // The constructor makes the list the manager's parent, so a search of the direct children
    // finds it and does not descend into the viewport's widgets.
    const auto *manager =
        list->findChild<QtListItemWidgetSharedManager *>(QString(), Qt::FindDirectChildrenOnly);
    return manager ? manager->pooledWidget(item) : nullptr;
}

void QtListItemWidgetSharedManager::refreshWidgets()
{
    refresh(true);
}

void QtListItemWidgetSharedManager::refresh(bool follow)
{
    // Placing a widget can resize the list, which asks again.
    if (m_refreshing || !m_list->isVisible())
        return;
    m_refreshing = true;
    const QList<QListWidgetItem *> rows = rowsWithoutWidget();
    // Gathered once for the whole refresh: getItemWidget() takes its widgets from here, so one
    // widget is not handed to two rows. With no row to serve, the pool is not searched.
    m_free = rows.isEmpty() ? QList<QWidget *>() : freeWidgets();
    bool placed = false;
    for (QListWidgetItem *item : rows) {
        QWidget *widget = getItemWidget(item);
        if (!widget)
            continue;
        place(widget, item);
        placed = true;
    }
    m_free.clear();
    if (follow)
        followRows();
    // Rows that kept their widgets need no repaint.
    if (placed)
        m_list->viewport()->update();
    m_refreshing = false;
}

void QtListItemWidgetSharedManager::place(QWidget *widget, QListWidgetItem *item)
{
    // Bound before the data handler runs, so a handler that calls widgetItem() or itemWidget()
    // already gets the new row.
    m_bindings.insert(widget, QPersistentModelIndex(m_list->model()->index(m_list->row(item), 0)));
    QWidget *viewport = m_list->viewport();
    // Setting a parent hides the widget, which the show() below undoes.
    if (widget->parentWidget() != viewport)
        widget->setParent(viewport);
    widget->setGeometry(m_list->visualItemRect(item));
    if (m_dataHandler)
        m_dataHandler(item, widget);
    widget->show();
}

void QtListItemWidgetSharedManager::followRows()
{
    for (QWidget *widget : qAsConst(m_pool)) {
        QListWidgetItem *item = boundItem(widget);
        if (item && m_list->itemWidget(item))
            item = nullptr; // the client's own widget covers the row now
        if (!item) {
            m_bindings.remove(widget);
            if (!widget->isHidden())
                widget->hide();
            continue;
        }
        const QRect rect = m_list->visualItemRect(item);
        if (!rect.isValid()) { // a hidden row
            if (!widget->isHidden())
                widget->hide();
            continue;
        }
        // This also runs for a viewport paint; acting on a difference alone keeps a paint with
        // nothing to move from causing further ones.
        if (widget->geometry() != rect)
            widget->setGeometry(rect);
        if (widget->isHidden())
            widget->show();
    }
}

QList<QListWidgetItem *> QtListItemWidgetSharedManager::rowsWithoutWidget() const
{
    QList<QListWidgetItem *> rows;
    QSet<QListWidgetItem *> bound;
    for (QWidget *widget : m_pool) {
        if (QListWidgetItem *item = boundItem(widget))
            bound.insert(item);
    }
    const QRect area = m_list->rect();
    for (int y = area.top(); y <= area.bottom(); y += kScanStep) {
        QListWidgetItem *item = m_list->itemAt(area.left(), y);
        if (!item)
            break;
        if (rows.isEmpty() || rows.last() != item) {
            if (!m_list->itemWidget(item) && !bound.contains(item))
                rows.append(item);
        }
        // The further points inside this row would find it again: skip to
        // the last of them.
        const int bottom = m_list->visualItemRect(item).bottom();
        // For rows 40 pixels high, y = 0 gives bottom = 39 and moves y to 30; the loop's own step
        // then lands on 40, the first pixel of the next row.
        if (bottom > y)
            y += (bottom - y) / kScanStep * kScanStep;
    }
    return rows;
}

QList<QWidget *> QtListItemWidgetSharedManager::freeWidgets()
{
    QList<QWidget *> free;
    const QRect area = m_list->rect();
    for (QWidget *widget : qAsConst(m_pool)) {
        QListWidgetItem *bound = boundItem(widget);
        if (!bound) {
            // Never bound, or its row was removed.
            m_bindings.remove(widget);
            free.append(widget);
            continue;
        }
        const QRect rowRect = m_list->visualItemRect(bound);
        // A hidden row has the empty rectangle with top 0 and bottom -1, so it counts as out of
        // view and its widget may move, though the binding lasts until another row takes the
        // widget.
        if (rowRect.top() > area.bottom() || rowRect.bottom() < area.top())
            free.append(widget);
    }
    return free;
}

QListWidgetItem *QtListItemWidgetSharedManager::widgetItem(QWidget *widget)
{
    QListWidgetItem *item = boundItem(widget);
    if (!item)
        m_bindings.remove(widget);
    return item;
}

// Hands out a widget that is not bound or placed yet: the first free one, else a new one from the
// factory. Null means that the handler declined the row, or that nothing is free and the factory
// is unset or returned null.
QWidget *QtListItemWidgetSharedManager::getItemWidget(QListWidgetItem *item)
{
    if (m_useShared && !m_useShared(item))
        return nullptr;
    if (!m_refreshing)
        m_free = freeWidgets(); // a subclass asking outside a refresh
    if (!m_free.isEmpty()) {
        QWidget *widget = m_free.takeFirst();
        if (!m_refreshing)
            m_free.clear();
        m_bindings.remove(widget);
        return widget;
    }
    if (!m_factory)
        return nullptr;
    QWidget *widget = m_factory(item);
    if (widget) {
        widget->installEventFilter(this);
        m_pool.append(widget);
    }
    return widget;
}

bool QtListItemWidgetSharedManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        refreshWidgets();
    else if (event->type() == QEvent::Paint && watched == m_list->viewport() && !m_refreshing)
        followRows();
    else if (event->type() == QEvent::DeferredDelete) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The pool and the bindings hold plain pointers, so a deleteLater() on a pooled widget is
        // swallowed here; letting it through would leave them dangling.
        if (widget && m_pool.contains(widget))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
