#pragma once

#include "platform/core/KXMessage.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Typed view of a context message. Adds no data: a KXMessage pointer of the
// context is used as a ChatMessage pointer, and a ChatMessage made from a
// KXMessage shares its parameters, so writes reach the source.
//
// Content parameters (group "business_content") travel in the body's
// "content"; local state and the sender card live in the group "business".
// The sender card is the sender's claim about itself: display only.
class ChatMessage : public KXMessage
{
public:
    ChatMessage() = default;
    ChatMessage(const KXMessage &message); // shares the parameters

    // From "business_content", else from "business", else invalid.
    QVariant getParam(const QString &key) const;
    // Trims the key; a key already starting with "business_content" is kept
    // as it stands, any other goes into that group.
    void setContentParam(const QString &key, const QVariant &value);

    QString getLocalParam(const QString &key) const; // group "business"
    void setLocalParam(const QString &key, const QVariant &value);

    void setText(const QString &text);
    int subtype() const; // audience value, -1 for an unknown name
    void setSubtype(int displayType);
    QString businessType() const;
    void setBusinessType(const QString &type);
    QString linkNo() const;
    void setLinkNo(const QString &number);
    QString msgKey() const;
    void setMsgKey(const QString &key);
    QString roomId() const;
    void setRoomId(const QString &roomId);
    QString linkTitle() const;
    QString linkDesc() const;
    QString linkImg() const;
    QString linkId() const;
    QString linkOrganId() const;
    QString linkPrice() const;
    QString isParts() const;
    QString proSaleID() const;
    QString isPay() const;
    QString businessName() const;
    QString buId() const;
    QString cardName() const; // "name" of a card
    void setLinkText(const QString &text);
    QString linkText() const;

    QString senderNick() const;
    QString userId() const;
    QString organId() const;
    QString organName() const;
    QString organAbbr() const;
    QString unionId() const;
    QString unionName() const;

    QStringList readmateList() const;
    QStringList unreadRoommates() const;
    QString readStateText() const; // null unless an own room message
};

bool isFileMessage(KXMessage *message);
bool isImageMessage(KXMessage *message);
bool containsRoommate(KXMessage *message, const QString &userId);
bool containsReadmate(KXMessage *message, const QString &userId);
