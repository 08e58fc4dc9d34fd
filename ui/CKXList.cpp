#include "ui/CKXList.h"

#include "ui/CKXContentWidget.h"
#include "ui/CKXListItem.h"
#include "ui/IListItemWidgetData.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QKeyEvent>

namespace {

// Ranks given by the user start here; fixed ranks stay below it.
constexpr int kFirstUserRank = 10;

QFont pixelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

CKXList::CKXList(QWidget *parent)
    : QListWidget(parent)
    , m_msgNumFont(pixelFont(12))
    , m_nickFont(pixelFont(14))
    , m_timeFont(pixelFont(12))
    , m_carModelFont(pixelFont(12))
    , m_orgnameDetialFont(pixelFont(12))
    , m_dealStatusFont(pixelFont(12))
    , m_msgNumTxtColor(QStringLiteral("#ffffff"))
    , m_nickColor(QStringLiteral("#222222"))
    , m_timeColor(QStringLiteral("#999999"))
    , m_carModelColor(QStringLiteral("#222222"))
    , m_orgnameDetialColor(QStringLiteral("#999999"))
    , m_dealStatusColor(QStringLiteral("#ffffff"))
    , m_dealStatusRequireBkColor(QStringLiteral("#37ba56"))
    , m_dealStatusQuoteBkColor(QStringLiteral("#f89d08"))
    , m_dealStatusConsultBkColor(QStringLiteral("#20a0ff"))
    , m_dealStatusTimeoutBkColor(QStringLiteral("#e64048"))
{
}

CKXList::~CKXList()
{
    delete m_itemData;
}

CKXListItem *CKXList::listItem(int row) const
{
    QListWidgetItem *found = item(row);
    return found && found->type() == CKXListItem::kRowType ? static_cast<CKXListItem *>(found) : nullptr;
}

void CKXList::sortRows()
{
    sortItems(Qt::AscendingOrder);
}

CKXListItem *CKXList::addListItem(CKXContentWidget *widget)
{
    if (count() == 0)
        emit sg_countchange(1);
    auto *row = new CKXListItem(this);
    setItemWidget(row, widget);
    if (widget)
        widget->setListItem(row);
    row->setRecency(count());
    return row;
}

QListWidgetItem *CKXList::addListItem(QWidget *widget)
{
    auto *row = new QListWidgetItem(this);
    setItemWidget(row, widget);
    return row;
}

void CKXList::delListItem(CKXListItem *item)
{
    if (item && item->listWidget() == this)
        delListRow(row(item));
}

void CKXList::delListRow(int rowIndex)
{
    CKXListItem *target = listItem(rowIndex);
    if (!target)
        return;
    const int recency = target->getRecency();
    for (int i = 0; i < count(); ++i) {
        CKXListItem *other = listItem(i);
        if (other && other != target && other->getRecency() > recency)
            other->setRecency(other->getRecency() - 1);
    }
    m_stickList.removeAll(target);
    sortRows();
    removeItemWidget(target);
    delete target;
    if (count() == 0)
        emit sg_countchange(0);
}

QWidget *CKXList::getItemWidget(QListWidgetItem *item) const
{
    return itemWidget(item);
}

QWidget *CKXList::itemWidget(QListWidgetItem *item) const
{
    return QtListItemWidgetSharedManager::rowWidget(this, item);
}

void CKXList::setListItemStick(int rowIndex, bool stick)
{
    CKXListItem *target = listItem(rowIndex);
    if (!target)
        return;
    if (auto *widget = qobject_cast<CKXContentWidget *>(itemWidget(target)))
        widget->setStick(stick);
    const bool stuck = m_stickList.contains(target);
    if (stick && !stuck) {
        int rank = kFirstUserRank + 1;
        for (CKXListItem *other : qAsConst(m_stickList))
            other->setStickRank(rank++);
        target->setStickRank(kFirstUserRank);
        m_stickList.prepend(target);
    } else if (!stick && stuck) {
        target->setStickRank(0);
        m_stickList.removeAll(target);
    }
    sortRows();
}

void CKXList::setListItemFixedStick(int rowIndex, int rank)
{
    setListItemFixedStick(item(rowIndex), rank);
}

void CKXList::setListItemFixedStick(QListWidgetItem *item, int rank)
{
    auto *target = dynamic_cast<CKXListItem *>(item);
    if (!target || target->listWidget() != this)
        return;
    target->setStickRank(rank % kFirstUserRank);
    sortRows();
}

void CKXList::setListItemMsgTop(int rowIndex)
{
    CKXListItem *target = listItem(rowIndex);
    if (!target)
        return;
    // One pass over the rows above, which on a long list is most of the
    // cost here: each moves down one in recency, and together they tell
    // whether they show the sorted order (stuck rows, then unstuck ones).
    const int recency = target->getRecency();
    bool stuckPart = true;
    bool sortedAbove = true;
    for (int i = 0; i < rowIndex; ++i) {
        CKXListItem *other = listItem(i);
        if (other && other->getRecency() <= recency)
            other->setRecency(other->getRecency() + 1);
        if (stuckPart && other && other->getStickRank() > 0)
            continue;
        stuckPart = false;
        if (!other || other->getStickRank() != 0)
            sortedAbove = false;
    }
    target->setRecency(1);
    if (!sortedAbove || !moveToUnstuckTop(target, rowIndex))
        sortRows();
}

bool CKXList::moveToUnstuckTop(CKXListItem *target, int rowIndex)
{
    // Sorting makes the view lay out every row again, which costs a long
    // list more than the move itself. A row of the sorted order that became
    // the most recent only moves under the stuck rows, so it is moved alone
    // when the rows above it show that order (the caller has checked that).
    // A row with a widget set by the client would lose the widget when taken
    // out: it is sorted.
    if (target->getStickRank() != 0 || QListWidget::itemWidget(target))
        return false;
    int top = 0;
    while (top < rowIndex && listItem(top) && listItem(top)->getStickRank() > 0)
        ++top;
    if (top == rowIndex)
        return true;
    // A move keeps the row's selection and lets the view lay out once.
    if (model()->moveRow(QModelIndex(), rowIndex, QModelIndex(), top))
        return true;
    const bool current = currentItem() == target;
    const bool selected = target->isSelected();
    takeItem(rowIndex);
    insertItem(top, target);
    if (current)
        setCurrentItem(target);
    else if (selected)
        target->setSelected(true);
    return true;
}

void CKXList::setListItem2Top(int)
{
    sortItems(Qt::DescendingOrder);
}

void CKXList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        event->ignore();
    else
        event->accept();
}
