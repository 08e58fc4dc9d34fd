#pragma once

#include "platform/core/KXMessage.h"

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <mutex>

class IKXImAccount;

namespace gloox {
class Message;
class MessageSession;
class Tag;
}

// One-to-one chat of the account: sends chat messages with delivery-notice
// rules, takes in chat messages (carbons only from the own address, delivery
// notices only from the server, publish-subscribe notices only from the
// service's address) and hands them to the context service. Sends run on the
// caller's thread under the client's lock; receiving runs on the IM thread.
class KXMessageManager : public gloox::MessageEventHandler,
                         public gloox::MessageHandler,
                         public gloox::ChatStateHandler
{
public:
    explicit KXMessageManager(IKXImAccount *account);

    void handleMessageEvent(const gloox::JID &, gloox::MessageEventType) override {}
    void handleMessage(const gloox::Message &msg, gloox::MessageSession *session) override;
    void handleChatState(const gloox::JID &, gloox::ChatStateType) override {}
    // A publish-subscribe event element; delay is the stamp or null.
    virtual void handleEvent(const gloox::Tag *tag, const char *delay);

    // The message time from the service's "kxstamp" text, else from a delay
    // stamp (which marks the message delayed), else the arrival time. delay
    // must be one the server or the room wrote (see trustedDelay). A stamp
    // further than kStampToleranceMs from the delay, or from the arrival
    // when there is none, was not the service's: a sender wrote it, and it
    // is ignored. Exposed for the room manager.
    static void applyTime(KXMessage &message, const std::string &stamp, const std::string &delay, bool hasStamp,
                          qint64 arrivalMs = -1);
    // The message's delay stamp when its author is one of the trusted
    // addresses (the server for stored messages, the room for its history).
    static std::string trustedDelay(const gloox::Message &msg, const std::string &trustedFrom);
    static constexpr qint64 kStampToleranceMs = 24 * 3600 * 1000;
    static void parseTag(const gloox::Tag *tag, QHash<QString, QVariant> &map);

protected:
    friend class KXImAccount;
    friend class KXMessageSessionManager;

    void sendChatMessage(KXMessage &message);
    // Whether the conversation (its room-address form) is a peer's direct
    // chat: the peer wrote to the account directly this run, or was answered
    // so. Any thread.
    bool isDirectChat(const QString &sessionId) const;
    void addSession(const QString &id, const QString &name);
    void unregisterHandler();

private:
    void handleMessageSession(gloox::MessageSession *session);
    gloox::MessageSession *sessionFor(const QString &peerId);
    void receive(const gloox::Message &msg);

    void noteDirectChat(const QString &sessionId);

    std::mutex m_mutex;
    // Every session the library made for a peer: one per message type it
    // held none for. Any of them sends.
    QMultiMap<QString, gloox::MessageSession *> m_sessions;
    mutable std::mutex m_directMutex; // guards m_directChats only; nothing is locked under it
    QSet<QString> m_directChats;
    IKXImAccount *m_account;
};
