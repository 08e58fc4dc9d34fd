#pragma once

#include <QString>

class IContextService;
class IKXCodec;
class KXMessage;
class KXXmppClient;

// What the account's managers (messages, rooms, roster, message sessions)
// need of the account that owns them. KXImAccount implements it; a test hands
// a manager a stand-in instead. Called on the IM thread and, for sends, on
// the sender's thread; the account outlives its managers.
class IKXImAccount
{
public:
    // The library client; null once the account released it.
    virtual KXXmppClient *getClient() = 0;
    virtual QString ownId() const = 0;
    // Where the managers report what they receive; never null.
    virtual IContextService *context() const = 0;
    // Encodes and decodes message bodies; null when the client gave none.
    virtual IKXCodec *codec() const = 0;
    // A sent message waits for the server's confirmation (see KXImAccount).
    virtual void trackSend(const KXMessage &message, bool byAcknowledgement = false) = 0;
    virtual void confirmSend(const QString &messageId) = 0;
    virtual void fetchVcard(QString id) = 0;
    // True while the server hands over what it stored for the account while
    // it was away: from the initial presence until the server has answered
    // the request sent right after it. Only then is a delay naming our server
    // the server's own; at any other time the sender wrote it.
    virtual bool deliversStored() const = 0;

protected:
    ~IKXImAccount() = default;
};
