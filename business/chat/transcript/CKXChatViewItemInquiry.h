#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

// An inquiry card: its title on up to two lines (the second elided) beside
// the icon, "询价单" and the "查看详情" link (area 4) in the footer.
class CKXChatViewItemInquiry : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemInquiry(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QColor getHeaderBkColor() override;
    QColor getHeaderBorderColor() override;
    QString title() const { return m_title; }
    QStringList titleLines() const { return m_titleLines; } // as last painted

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString m_title;
    QImage m_icon;
    QStringList m_titleLines;
};
