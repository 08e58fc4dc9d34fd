/*
 * Holds what a row needs to be ordered, measured and redrawn. Setting a rank or recency moves
 * nothing by itself; the list sorts afterwards and the sort asks operator<. The shown widget is
 * looked up on each call and not stored, so getWidget() may give null and update() then does
 * nothing.
 */
#include "ui/CKXListItem.h"

#include "ui/CKXContentWidget.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QListWidget>

CKXListItem::CKXListItem(QListWidget *list)
    : QListWidgetItem(list, kRowType)
{
}

CKXListItem::CKXListItem(const CKXListItem &other)
    : QListWidgetItem(other)
    , m_stickRank(other.m_stickRank)
    , m_recency(other.m_recency)
    , m_view(other.m_view)
    , m_sessionId(other.m_sessionId)
    , m_userData(other.m_userData)
    , m_sizeHint(other.m_sizeHint)
{
}

CKXListItem &CKXListItem::operator=(const CKXListItem &other)
{
    QListWidgetItem::operator=(other);
    m_stickRank = other.m_stickRank;
    m_recency = other.m_recency;
    m_view = other.m_view;
    m_sessionId = other.m_sessionId;
    m_userData = other.m_userData;
    m_sizeHint = other.m_sizeHint;
    return *this;
}

CKXListItem::~CKXListItem() = default;

QVariant CKXListItem::data(int role) const
{
    if (role == Qt::SizeHintRole)
        return m_sizeHint;
    return QListWidgetItem::data(role);
}

void CKXListItem::setData(int role, const QVariant &value)
{
    // Copied before the base call, because that call notifies the view, which may ask data() for
    // the new size at once.
    if (role == Qt::SizeHintRole)
        m_sizeHint = value;
    QListWidgetItem::setData(role, value);
}

void CKXListItem::setItemType(int type)
{
    setData(kItemTypeRole, type);
}

int CKXListItem::getItemType() const
{
    return data(kItemTypeRole).toInt();
}

CKXContentWidget *CKXListItem::getWidget() const
{
    auto *self = const_cast<CKXListItem *>(this);
    return qobject_cast<CKXContentWidget *>(QtListItemWidgetSharedManager::rowWidget(listWidget(), self));
}

void CKXListItem::update()
{
    if (CKXContentWidget *widget = getWidget())
        widget->updateContent();
}

bool CKXListItem::operator<(const QListWidgetItem &other) const
{
    if (other.type() != kRowType)
        return QListWidgetItem::operator<(other);
    const auto *row = static_cast<const CKXListItem *>(&other);
    if (m_stickRank == 0 && row->m_stickRank == 0)
        return m_recency < row->m_recency;
    // Just one of the two is stuck: rank 3 against 0 is true, 0 against 3 false.
    if (m_stickRank == 0 || row->m_stickRank == 0)
        return m_stickRank != 0;
    // A fixed rank 2 comes before a user rank 10; equal ranks put neither first.
    return m_stickRank < row->m_stickRank;
}
