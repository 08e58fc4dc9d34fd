#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXSession.h"
#include "platform/im/KXRoomMembers.h"

#include <gloox/eventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class IContextService;
class IKXImAccount;

namespace gloox {
class MUCRoom;
class MessageSession;
}

// Outcome of a room operation that waits for the server: 0 while it waits,
// 1 on success, -1 on failure. Written on the IM thread.
using KXRoomWait = std::shared_ptr<std::atomic_int>;

// The multi-user chat rooms of one account. Room sessions are keyed by the
// full room address. The sender of a room message is the occupant's real
// user where the room reveals it (members-only rooms created here do), not
// the nick anybody may choose. The client's lock guards the rooms: the
// operations take it, and library callbacks run on the IM thread with it
// held, handing context changes to KXXmppClient::deferToContext. The manager
// never reads the context itself: what it needs of a session comes in as a
// copy taken on the context's thread (snapshot()).
// Made and deleted on the context's thread.
class KXRoomManager : public gloox::MUCRoomConfigHandler,
                      public gloox::MUCRoomHandler,
                      public gloox::MessageHandler,
                      public gloox::EventHandler
{
public:
    explicit KXRoomManager(IKXImAccount *account);
    ~KXRoomManager() override;

    // What joining and sending need of the context's session: a copy without
    // messages and the time of its newest message. On the context's thread.
    struct Snapshot
    {
        KXSession session; // no id when the context has no such session
        quint64 lastMessageMs = 0;
        // The client keeps a leave of the room the server may not have taken
        // yet (see setLeaveCheck), whether or not the context still holds it.
        bool leaving = false;
        // The user left the room or was taken out of it: a leave is kept, or
        // the context lists the room's members and userId is not among them.
        bool leftBy(const QString &userId) const
        {
            const QStringList members = session.members();
            return leaving || (!members.isEmpty() && !members.contains(userId));
        }
    };
    // With the leave check's answer for the room.
    static Snapshot snapshot(IContextService *context, const QString &roomId);
    // The client's answer to whether the user's leave of a room (by its full
    // address) is kept until the server takes it; asked on the context's
    // thread. None: no leave is kept.
    using LeaveCheck = std::function<bool(const QString &roomJid)>;
    static void setLeaveCheck(LeaveCheck check);

    void handleMUCConfigList(gloox::MUCRoom *, const gloox::MUCListItemList &, gloox::MUCOperation) override {}
    void handleMUCConfigForm(gloox::MUCRoom *room, const gloox::DataForm &form) override;
    void handleMUCConfigResult(gloox::MUCRoom *room, bool success, gloox::MUCOperation operation) override;
    void handleMUCRequest(gloox::MUCRoom *, const gloox::DataForm &) override {}
    void handleMUCParticipantPresence(gloox::MUCRoom *room, const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence &presence) override;
    void handleMUCMessage(gloox::MUCRoom *room, const gloox::Message &msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom *) override { return false; }
    void handleMUCSubject(gloox::MUCRoom *room, const std::string &nick, const std::string &subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom *, const gloox::JID &, const std::string &) override {}
    void handleMUCError(gloox::MUCRoom *room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom *room, int features, const std::string &name,
                       const gloox::DataForm *infoForm) override;
    void handleMUCItems(gloox::MUCRoom *room, const gloox::Disco::ItemList &items) override;
    void handleMessage(const gloox::Message &msg, gloox::MessageSession *session) override;
    // The room's answer to the request sent on entering it: its history is over.
    void handleEvent(const gloox::Event &event) override;

protected:
    friend class KXImAccount;
    friend class KXMessageSessionManager;

    // Empty when the service gave no name in time.
    QString requestUniqueRoomName();
    KXRoomWait createRoom(const KXSession &session);
    void joinRoom(const QString &roomId, const Snapshot &known);
    // Ends the own membership and leaves; the wait tells whether the room
    // agreed to the end of the membership.
    KXMemberWait quitRoom(const QString &roomId);
    // known: the conversation as the context holds it, for a room not yet
    // made here.
    void sendGroupMessage(KXMessage &message, const Snapshot &known);
    // Names the members the room lacks (see KXRoomMembers::name), in a room
    // not entered once it is entered, or made where the server has none:
    // the answer holds the ids it refused. A room that refuses the entry or
    // its form answers at once (KXRoomMembers::refuseAll); every change asked
    // for before the room answered gets the answer.
    KXMemberWait modifyMembers(const KXSession &session);
    KXMemberWait modifyMemeber(const KXSession &session, const QString &userId, bool remove);
    void getRoomMembers(const KXSession &session);
    // Asks the room service for its rooms (they are left at logout too).
    void getRoomList();
    void leaveRooms();
    void rejoinRooms();
    QStringList roomIds() const;
    // Whether the account is inside the room and the user is there too.
    bool hasOccupant(const QString &roomId, const QString &userId);

private:
    struct Room
    {
        KXSession session;
        bool joined = false;
        bool creating = false;
        // Only the room's owner and admins may name its members.
        bool mayNameMembers = false;
        KXRoomWait creation;
        // Member changes waiting for the room to be entered or made: each
        // gets the room's answer, or its refusal of the entry or the form.
        QList<KXMemberWait> naming;
        QHash<QString, QString> realIds; // nick -> user id
        // id, body: sent once the room is entered, and in a room being made
        // once it answered for its members.
        QList<QPair<QString, QString>> queued;
        quint64 lastMessageMs = 0; // newest message known: history is asked from there on re-entry
        // From entering until the room answers the request sent then: only
        // meanwhile is a delay naming the room the room's own (its history).
        bool sendingHistory = false;
        // The last roommates text and its conversion: consecutive messages
        // mostly carry the same, and then share one text.
        std::string roommatesRaw;
        QString roommates;
    };

    void handleMessageSession(gloox::MessageSession *session);
    gloox::MUCRoom *getRoomPtr(const QString &roomId);
    // known: the session the room is held with, else a bare one.
    gloox::MUCRoom *makeRoom(const QString &roomId, const KXSession *known = nullptr);
    // Ends a creation: the members are named when the user may, else the
    // room is taken as it is; the lines written meanwhile go once the room
    // answered for the members, so that they reach every member named.
    void finishCreation(gloox::MUCRoom *room);
    // The room refused the entry or its form during a creation: it ends,
    // and every member change waiting for it hears so at once.
    void refuseCreation(gloox::MUCRoom *room);
    void sendQueued(gloox::MUCRoom *room);
    void sendNow(gloox::MUCRoom *room, const QString &id, const QString &body);
    void receive(gloox::MUCRoom *room, const gloox::Message &msg);
    // The message as the context stores it; the sender is the occupant's
    // real user where the room told it, else the nick. With the room's
    // entry, the message shares the entry's texts where they are the same.
    KXMessage incoming(const gloox::Message &msg, const QString &sender, bool systemNotice,
                       Room *entry = nullptr) const;
    void deliver(const KXMessage &message);
    void noteLastMessage(gloox::MUCRoom *room, const QString &roomId);
    void raiseRoomError(const QString &roomId, KXPlatformEvent::RoomErrorReason reason);

    IKXImAccount *m_account;
    KXRoomMembers m_members;
    QHash<gloox::MUCRoom *, Room> m_roomMap;
    QList<gloox::MUCRoom *> m_leftRooms; // may still get callbacks: deleted with the manager
    QList<gloox::MUCRoom *> m_serviceRooms; // addressed to the room service itself
    QStringList m_roomIds;
    // Work handed to the context's thread checks it before it touches the
    // manager, which may be gone by then.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
