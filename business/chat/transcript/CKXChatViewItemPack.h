#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

// A pack of forwarded messages: a plain frame with title and description;
// the whole card opens the pack (area 15).
class CKXChatViewItemPack : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemPack(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

protected:
    QSize measureContent(int maxWidth) override;
    void paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_title;
    QString m_description;
};
