#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

// A goods link: the goods picture (once its local copy exists; the icon
// until then) and the title, "商品" and the "查看" link (area 4).
class CKXChatViewItemGoods : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemGoods(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QColor getHeaderBkColor() override;
    QColor getHeaderBorderColor() override;
    QImage picture() const; // the goods picture when its copy loads, else the icon

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_title;
    QImage m_icon;
};
