/*
 * Binds a row widget to its list row, caching the list at that moment, and gives derived widgets a
 * stick hook and a repaint request to override.
 */
#include "ui/CKXContentWidget.h"

#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

CKXContentWidget::CKXContentWidget(QWidget *parent)
    : QWidget(parent)
{
}

CKXContentWidget::~CKXContentWidget() = default;

void CKXContentWidget::setListItem(CKXListItem *item)
{
    m_item = item;
    m_list = item ? qobject_cast<CKXList *>(item->listWidget()) : nullptr;
}

void CKXContentWidget::setStick(bool)
{
}

void CKXContentWidget::updateContent()
{
    QWidget::update();
}
