#pragma once

#include "platform/core/ValueObject.h"

#include <QString>

// One chat or notice message; the message id is the ValueObject id. Copies
// share the parameter map, so a session's message object and the message it
// was added from see each other's changes.
class KXMessage : public ValueObject
{
public:
    enum SendStatus : unsigned {
        Sending = 0,
        SendFailed = 1,
        Sent = 2, // delivered, or taken from the server
    };

    KXMessage(); // shown, stamped with the current time
    // The same, with room for capacity parameters in the object's own block:
    // for messages made by the thousand whose number of parameters is known.
    explicit KXMessage(int capacity);
    // A message holding model's parameters, of which only those set later to
    // other values take room of its own (see ValueObject): for a page of
    // messages that all start alike. Neither shown nor time is set again.
    KXMessage(KXMessage &model, int capacity);

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override; // drops "msg_file_info"

    void setType(unsigned type);
    unsigned getType() const;
    void setSubtype(unsigned subtype); // memory only
    unsigned getSubType() const;
    void setSessionId(const QString &id);
    QString getSessionId() const;
    void setSenderId(const QString &id);
    QString getSenderId() const;
    void setTime(quint64 msecsSinceEpoch);
    quint64 getTime() const;
    void setBody(const QString &body);
    QString getBody() const;
    void setSendStatus(SendStatus status);
    SendStatus getSendStatus() const;
    void setIsShow(bool show);
    bool getIsShow() const;
    void setDelay(bool delayed); // an offline message
    bool isDelay() const;
    void setRoommates(const QString &ids); // comma-separated
    QString roommates() const;
    void setReadmates(const QString &ids); // comma-separated
    QString readmates() const;
};
