#include "ui/QtListItemWidgetSharedManager.h"

#include <QEvent>
#include <QListWidget>
#include <QScrollBar>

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
    connect(m_list, &QListView::indexesMoved, this, &QtListItemWidgetSharedManager::refreshWidgets);
    QAbstractItemModel *model = m_list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(model, &QAbstractItemModel::layoutChanged, this, &QtListItemWidgetSharedManager::refreshWidgets);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &QtListItemWidgetSharedManager::refreshWidgets);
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
    const QPersistentModelIndex index = m_bindings.value(widget);
    if (!index.isValid())
        return nullptr;
    return m_list->item(index.row());
}

void QtListItemWidgetSharedManager::refreshWidgets()
{
    // Placing a widget can resize or relayout the list, which asks again.
    if (m_refreshing || !m_list->isVisible())
        return;
    m_refreshing = true;
    // Placing an item widget makes a list-mode view lay out all its rows
    // again the next time any geometry is asked for, so every question about
    // geometry is asked before the first widget is placed: one layout per
    // refresh instead of one per placed widget.
    const QList<QListWidgetItem *> rows = rowsWithoutWidget();
    m_free = rows.isEmpty() ? QList<QWidget *>() : freeWidgets();
    bool placed = false;
    for (QListWidgetItem *item : rows) {
        QWidget *widget = getItemWidget(item);
        if (!widget)
            continue;
        m_list->setItemWidget(item, widget);
        if (m_dataHandler)
            m_dataHandler(item, widget);
        widget->show();
        m_bindings.insert(widget, QPersistentModelIndex(m_list->model()->index(m_list->row(item), 0)));
        placed = true;
    }
    m_free.clear();
    // Rows that kept their widgets need no repaint.
    if (placed)
        m_list->viewport()->update();
    m_refreshing = false;
}

QList<QListWidgetItem *> QtListItemWidgetSharedManager::rowsWithoutWidget() const
{
    QList<QListWidgetItem *> rows;
    const QRect area = m_list->rect();
    for (int y = area.top(); y <= area.bottom(); y += kScanStep) {
        QListWidgetItem *item = m_list->itemAt(area.left(), y);
        if (!item)
            break;
        if (!m_list->itemWidget(item) && (rows.isEmpty() || rows.last() != item))
            rows.append(item);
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
        if (QListWidgetItem *bound = boundItem(widget)) {
            // The view schedules the widget's deletion; the filter cancels it.
            // A widget the client put on that row since stays.
            if (m_list->itemWidget(bound) == widget)
                m_list->removeItemWidget(bound);
            m_bindings.remove(widget);
        }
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
    else if (event->type() == QEvent::DeferredDelete) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_pool.contains(widget))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
