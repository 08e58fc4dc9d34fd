#pragma once

#include "platform/core/KXMessage.h"

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>

class KXImAccount;

namespace gloox {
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
    explicit KXMessageManager(KXImAccount *account);

    void handleMessageEvent(const gloox::JID &, gloox::MessageEventType) override {}
    void handleMessage(const gloox::Message &msg, gloox::MessageSession *session) override;
    void handleChatState(const gloox::JID &, gloox::ChatStateType) override {}
    // A publish-subscribe event element; delay is the stamp or null.
    virtual void handleEvent(const gloox::Tag *tag, const char *delay);

    // The message time from a "kxstamp" text, else a delay stamp (which marks
    // the message delayed). Exposed for the room manager.
    static void applyTime(KXMessage &message, const std::string &stamp, const std::string &delay, bool hasStamp);
    static void parseTag(const gloox::Tag *tag, QHash<QString, QVariant> &map);

protected:
    friend class KXImAccount;
    friend class KXMessageSessionManager;

    void sendChatMessage(KXMessage &message);
    void addSession(const QString &id, const QString &name);
    void unregisterHandler();

private:
    void handleMessageSession(gloox::MessageSession *session);
    gloox::MessageSession *sessionFor(const QString &peerId);
    void receive(const gloox::Message &msg);

    QMutex m_mutex;
    QMap<QString, gloox::MessageSession *> m_sessions;
    KXImAccount *m_account;
};
