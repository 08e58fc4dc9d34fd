/*
 * A table item that carries a pointer to its cell widget and a session id; copies point at the
 * same widget rather than cloning it.
 */
#include "ui/CKXTableItem.h"

#include "ui/CKXTableContentWidget.h"

CKXTableItem::CKXTableItem() = default;

CKXTableItem::CKXTableItem(const CKXTableItem &other)
    : QTableWidgetItem(other)
    , m_widget(other.m_widget)
    , m_sessionId(other.m_sessionId)
{
}

CKXTableItem &CKXTableItem::operator=(const CKXTableItem &other)
{
    QTableWidgetItem::operator=(other);
    m_widget = other.m_widget;
    m_sessionId = other.m_sessionId;
    return *this;
}

CKXTableItem::~CKXTableItem() = default;

void CKXTableItem::update()
{
    if (m_widget)
        m_widget->update();
}
