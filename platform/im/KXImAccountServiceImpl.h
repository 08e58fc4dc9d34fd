#pragma once

#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/im/KXImTiming.h"
#include "platform/im/KXRoomMembers.h"

#include <atomic>
#include <memory>

class IContextService;
class IKXCodec;
class KXImAccount;

// The platform's IM account service: owns one KXImAccount per IM start and
// forwards to it. What reads the context (sending, joining, member changes)
// does so on the context's thread: sending and joining move there when
// called elsewhere, and a blocking member change called elsewhere waits a
// bounded time for its copy of the session. The blocking member changes wait
// for the server (processing events when called on the GUI thread, which
// should use the forms with done instead: those watch the outcome with a
// timer of the window thread).
class KXImAccountServiceImpl : public IImAccountService,
                               public std::enable_shared_from_this<KXImAccountServiceImpl>
{
public:
    static constexpr int kMemberWaitSecs = 6;
    static constexpr int kMemberPollMs = 100;
    static constexpr int kSnapshotWaitMs = 5000; // a caller off the context's thread waits this long for a copy

    // The context receives what the account hears; the codec encodes and
    // decodes message bodies. Neither is owned; the context must outlive the
    // service.
    KXImAccountServiceImpl(IContextService *context, IKXCodec *codec);
    ~KXImAccountServiceImpl() override;
    KXImAccountServiceImpl(const KXImAccountServiceImpl &) = delete;
    KXImAccountServiceImpl &operator=(const KXImAccountServiceImpl &) = delete;

    QString RequestUniqueRoomName() override;
    void SendIMMessage(const QString &sessionId, KXMessage message) override;
    void CreateSession(const KXSession &session) override;
    void GetRoomMembers(const KXSession &session) override;
    void JoinRoom(const QString &roomId) override;
    bool AddMembers(const QString &roomId, const QString &userId) override;
    bool ModifyMembers(const QString &roomId) override;
    bool RemoveMembers(const QString &roomId, const QString &userId) override;
    void QuitRoom(const QString &roomId) override;
    bool TransferRoom(const QString &roomId, const QString &userId) override;
    void AddMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done) override;
    void ModifyMembers(const QString &roomId, std::function<void(bool)> done) override;
    void RemoveMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done) override;
    void TransferRoom(const QString &roomId, const QString &userId, std::function<void(bool)> done) override;
    void QuitRoom(const QString &roomId, std::function<void(LeaveAnswer)> done) override;
    void ModifyMembers(const QString &roomId, MemberAnswer done) override;
    bool IsActive() override;
    void Initalize(const QString &user, const QString &password) override;

    // Tests shorten the member wait and the account's waits (for accounts
    // made afterwards).
    static void setMemberWaitSecs(int secs);
    static void setTiming(const KXImTiming &timing);
    // The client's answer to whether the user's leave of a room (its full
    // address) is kept until the server takes it: a room message that
    // reaches an account then neither keeps a word nor enters the room.
    // Asked on the context's thread, by every account.
    static void setRoomLeaveCheck(std::function<bool(const QString &roomJid)> check);

private:
    void FetchVcard(QString id);
    void StoreVcard(KXUser user);
    void AddFriend(const QString &id, const QString &text, const QString &ownName);
    void RemoveFriend(const QString &id);
    void ProcessFriendReq(const QString &id, bool accept, const QString &ownName);

    // True on the context's thread; elsewhere queues the call there (unless
    // the service is gone by then) and answers false.
    bool onContextThread(std::function<void()> queued);
    using MemberChange = std::function<KXMemberWait(const KXSession &)>;
    bool waitForMembers(const QString &roomId, const MemberChange &change);
    void changeMembers(const QString &roomId, MemberChange change, MemberAnswer done);
    // The context's session marked pending and copied; on the context's
    // thread. No id when the context has no such session.
    KXSession markedCopy(const QString &roomId);

    IContextService *m_context;
    IKXCodec *m_codec;
    KXImAccount *m_account = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
