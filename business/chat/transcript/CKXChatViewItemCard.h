#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

// A personal business card: the user's avatar, name and organisation,
// "个人名片" and the "联系" link (area 14).
class CKXChatViewItemCard : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemCard(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QColor getHeaderBkColor() override;
    QColor getHeaderBorderColor() override;
    QString nameLine() const;
    QString avatarPath() const { return m_avatarPath; }

protected:
    QSize measureContent(int maxWidth) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_userId;
    QString m_name;
    QString m_organName;
    QString m_avatarPath; // empty when the context does not know the user
};
