#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImTiming.h"
#include "platform/im/KXRoomManager.h"

#include <gloox/connectionlistener.h>
#include <gloox/eventhandler.h>
#include <gloox/loghandler.h>

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KXMessageManager;
class KXMessageSessionManager;
class KXRoomManager;
class KXRosterManager;
class KXXmppClient;

namespace gloox {
class VCardManager;
}

// The XMPP account of one login. A connect thread of its own keeps the
// client connected (retrying until it succeeds) and runs every library
// callback; a heartbeat thread pings the server and drops a connection that
// stops answering. Connection changes reach the context service as events
// 7 (connected), 8 (reconnected), 9 (lost) and 10 (logged in elsewhere: no
// reconnection until a new account is made). The password only goes to the
// library client.
class KXImAccount : public QObject,
                    public gloox::ConnectionListener,
                    public gloox::EventHandler,
                    public gloox::LogHandler,
                    public IKXImAccount
{
public:
    using Timing = KXImTiming;
    static void setTiming(const Timing &timing); // for accounts made afterwards
    static Timing timing();

    // context and codec are not owned; the context must outlive the account.
    KXImAccount(QString &user, QString &password, IContextService *context, IKXCodec *codec);
    ~KXImAccount() override;

    void connect();
    void reconnect();
    void disconnect();
    bool isConnected() const { return m_connected; }
    bool isActive() const { return m_active; }

    void onConnect() override;
    void onDisconnect(gloox::ConnectionError e) override;
    void onResourceBind(const std::string &resource) override;
    bool onTLSConnect(const gloox::CertInfo &info) override;
    void onStreamEvent(gloox::StreamEvent event) override;
    void handleEvent(const gloox::Event &event) override;
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string &message) override;

    // The library's log line as it may be written: entities of a message
    // line unescaped, bodies and login exchanges blanked.
    static QString redactLog(const std::string &message);

    // What the managers see of the account (IKXImAccount).
    KXXmppClient *getClient() override { return m_client; }
    QString ownId() const override { return m_user; }
    IContextService *context() const override { return m_context; }
    IKXCodec *codec() const override { return m_codec; }
    // Sent messages wait for the server's confirmation: its delivery notice
    // where it sends them, else its stream-management acknowledgement
    // (byAcknowledgement), and the room's echo for room messages;
    // confirmSend ends the wait, expired ones are stored as failed with
    // event 17.
    void trackSend(const KXMessage &message, bool byAcknowledgement = false) override;
    void confirmSend(const QString &messageId) override;
    void fetchVcard(QString id) override;
    bool deliversStored() const override { return m_deliversStored; }

    // The operations of the IM account service.
    void enableCarbons();
    QString requestUniqueRoomName();
    // Sends and stores the message. Not connected: stored as failed at once.
    // room: the conversation is addressed as a room; a peer's direct chat is
    // still answered in the peer's chat unless the peer is in that room.
    // known: the conversation as the context holds it (see KXRoomManager).
    void sendMessage(KXMessage message, bool room, const KXRoomManager::Snapshot &known = {});
    void createRoom(const KXSession &session);
    void getRoomMembers(const KXSession &session);
    void joinRoom(const QString &roomId, const KXRoomManager::Snapshot &known);
    // Each returns the answer the room fills in (see KXMemberAnswer).
    KXMemberWait modifyMembers(const KXSession &session);
    KXMemberWait modifyMember(const KXSession &session, const QString &memberIds, bool remove);
    // The answer to ending the own membership.
    KXMemberWait quitRoom(const QString &roomId);
    void storeVcard(KXUser user);
    // ownName: the own user's display name, read by the caller on the
    // window thread (the account runs on the IM thread and may not look the
    // context up).
    void addFriend(const QString &id, const QString &text, const QString &ownName);
    void removeFriend(const QString &id);
    void processFriendReq(const QString &id, bool accept, const QString &ownName);

private:
    void createClient(QString &user, QString &password);
    void registClient();
    void registManager() {}
    void releaseClient();
    void connectThread();
    void checkHeartThread();
    void expireSends();
    void confirmAcknowledged();
    void failSends(const std::vector<std::string> &ids);
    void abandonStream();
    bool waitFor(int ms, const std::function<bool()> &stop);
    bool isDirectReply(const QString &sessionId);

    std::atomic_bool m_canReconnect{false};
    std::atomic_bool m_active{false};
    std::atomic_bool m_connected{false};
    std::atomic_int m_heartMissCount{0};
    std::atomic_bool m_heartStopped{true};
    std::atomic_bool m_connectStopped{true};
    std::atomic_int m_tryCount{0};
    KXXmppClient *m_client = nullptr;
    std::atomic_bool m_exit{false};
    std::atomic_bool m_conflict{false};
    std::atomic_bool m_resumed{false};
    std::atomic_bool m_reconnectNow{false};
    std::atomic_bool m_deliversStored{false};
    KXRosterManager *m_rosterManager = nullptr;
    KXMessageManager *m_messageManager = nullptr;
    KXRoomManager *m_roomManager = nullptr;
    std::mutex m_vcardMutex;
    gloox::VCardManager *m_vcardManager = nullptr;
    std::mutex m_connectMutex;
    KXMessageSessionManager *m_sessionManager = nullptr;

    QString m_user;
    IContextService *m_context;
    IKXCodec *m_codec;
    Timing m_timing;
    std::thread m_connectThread;
    std::thread m_heartThread;
    std::mutex m_threadMutex; // the two thread objects

    struct PendingSend
    {
        KXMessage message;
        qint64 deadline = 0;
        bool byAcknowledgement = false;
    };
    std::mutex m_pendingMutex;
    QHash<QString, PendingSend> m_pending;

    // Removes and returns the pending sends that done() picks.
    QList<KXMessage> takePending(const std::function<bool(const QString &, const PendingSend &)> &done);
    void storeOutcome(QList<KXMessage> messages, KXMessage::SendStatus status);
};
