/*
 * Passes the program's messaging calls on to a single KXImAccount, which Initalize creates; before
 * that they do nothing or report failure. Calls that read a session are moved to the context's
 * thread, where the session is copied, and the account works on the copy. A member change returns
 * a shared answer object that the IM thread fills in. The callback forms poll it with a timer,
 * while the forms returning bool block their caller in waitForMembers.
 */
#include "platform/im/KXImAccountServiceImpl.h"

#include "platform/core/IContextService.h"
#include "platform/im/KXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXRoomManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>
#include <future>

namespace {

// Shared by all services of the process and read on more than one thread, hence atomic.
std::atomic_int g_memberWaitSecs{KXImAccountServiceImpl::kMemberWaitSecs};

// On the window thread: done runs from its loop, never inside the caller.
void finishLater(IImAccountService::MemberAnswer done)
{
    // Reports "no answer, nothing refused". An empty callback is skipped, since calling an empty
    // std::function throws.
    if (done)
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(false, {}); });
}

// On the window thread: polls the answer the IM thread writes, from the
// loop rather than a nested one, and reports it (or the time-out) once.
void watchOutcome(KXMemberWait outcome, IImAccountService::MemberAnswer done)
{
    // The application owns the timer and the lambda holds the answer object, so a wait goes on
    // even after the service that began it is deleted.
    auto *timer = new QTimer(QCoreApplication::instance());
    // Widened before multiplying: 3000000 seconds are 3000000000 ms, more than an int holds. A
    // later setMemberWaitSecs does not change a wait already begun.
    const QDeadlineTimer deadline(qint64(g_memberWaitSecs) * 1000);
    timer->setInterval(KXImAccountServiceImpl::kMemberPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, outcome, deadline, done] {
        // Read once: the IM thread may answer between two reads, and an
        // answer taken without its refusals would tell a refusal as a yes.
        const bool answered = outcome->answered;
        if (!answered && !deadline.hasExpired() && !QCoreApplication::closingDown())
            return;
        // Stopped before done is called: should done run an event loop, the timer could otherwise
        // fire again and report twice. deleteLater is needed inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        // The refusals are written before the answer and never after.
        if (done)
            done(answered, answered ? outcome->refused : QStringList());
    });
    timer->start();
}

// The form that says only whether every member was taken.
IImAccountService::MemberAnswer allTaken(std::function<void(bool)> done)
{
    return [done = std::move(done)](bool answered, const QStringList &refused) {
        if (done)
            done(answered && refused.isEmpty());
    };
}

} // namespace

KXImAccountServiceImpl::KXImAccountServiceImpl(IContextService *context, IKXCodec *codec)
    : m_context(context)
    , m_codec(codec)
{
}

KXImAccountServiceImpl::~KXImAccountServiceImpl()
{
    delete m_account;
}

void KXImAccountServiceImpl::setMemberWaitSecs(int secs)
{
    g_memberWaitSecs = secs;
}

void KXImAccountServiceImpl::setTiming(const KXImTiming &timing)
{
    KXImAccount::setTiming(timing);
}

void KXImAccountServiceImpl::setRoomLeaveCheck(std::function<bool(const QString &roomJid)> check)
{
    KXRoomManager::setLeaveCheck(std::move(check));
}

void KXImAccountServiceImpl::Initalize(const QString &user, const QString &password)
{
    // A second call is ignored, even with another user or password; the account lives as long as
    // the service.
    if (m_account)
        return;
    QString id = user;
    QString secret = password;
    m_account = new KXImAccount(id, secret, m_context, m_codec);
    m_account->connect();
}

bool KXImAccountServiceImpl::IsActive()
{
    // Tells whether a login is up, not whether the connect thread is running, which is the
    // account's own isActive.
    return m_account && m_account->isConnected();
}

QString KXImAccountServiceImpl::RequestUniqueRoomName()
{
    return m_account ? m_account->requestUniqueRoomName() : QString();
}

// Returns true when the caller is already on the context's thread and may go on. Otherwise it
// queues the call and returns false, and the caller must return at once. The queued function is
// the same method again, which then passes this test, so its earlier checks run a second time.
bool KXImAccountServiceImpl::onContextThread(std::function<void()> queued)
{
    if (m_context->isOwnerThread())
        return true;
    // A service let go meanwhile on another thread is kept alive while the
    // queued call runs; one owned otherwise runs it only if still there.
    std::weak_ptr<KXImAccountServiceImpl> self = weak_from_this();
    const bool shared = !self.expired();
    m_context->post([self, shared, alive = std::weak_ptr<int>(m_alive), queued = std::move(queued)] {
        const std::shared_ptr<KXImAccountServiceImpl> keep = self.lock();
        if (shared ? bool(keep) : !alive.expired())
            queued();
    });
    return false;
}

void KXImAccountServiceImpl::SendIMMessage(const QString &sessionId, KXMessage message)
{
    if (!m_account)
        return;
    if (sessionId.isEmpty())
        qCCritical(lcKxIm).noquote() << "sessionid is empty when SendIMMessage";
    // The message's own session id wins over the argument, so an empty argument is logged but does
    // not stop a message that names its session.
    if (message.getSessionId().isEmpty())
        message.setSessionId(sessionId);
    KXMessage own;
    own = message;
    if (!onContextThread([this, sessionId, own] { SendIMMessage(sessionId, own); }))
        return;
    KXSession *session = m_context->GetSession(KXImAddresses::roomJid(message.getSessionId()));
    if (!session)
        session = m_context->GetSession(message.getSessionId());
    if (!session) {
        qCWarning(lcKxIm).noquote() << "发送消息失败,没有找到会话";
        return;
    }
    // The account gets a copy without the messages, because the session itself belongs to the
    // context's thread.
    KXRoomManager::Snapshot known;
    known.session.copyWithoutMessages(*session);
    m_account->sendMessage(own, session->getType() == KXSessionRoom, known);
}

void KXImAccountServiceImpl::CreateSession(const KXSession &session)
{
    if (m_account)
        m_account->createRoom(session);
}

void KXImAccountServiceImpl::GetRoomMembers(const KXSession &session)
{
    if (m_account)
        m_account->getRoomMembers(session);
}

void KXImAccountServiceImpl::JoinRoom(const QString &roomId)
{
    if (!m_account || !onContextThread([this, roomId] { JoinRoom(roomId); }))
        return;
    const KXRoomManager::Snapshot known = KXRoomManager::snapshot(m_context, roomId);
    // A room the user left is entered again by joining it (a member change),
    // never by entering it as a member would.
    if (known.leftBy(m_account->ownId()))
        return;
    m_account->joinRoom(roomId, known);
}

void KXImAccountServiceImpl::QuitRoom(const QString &roomId)
{
    if (m_account)
        m_account->quitRoom(roomId);
}

void KXImAccountServiceImpl::QuitRoom(const QString &roomId, std::function<void(LeaveAnswer)> done)
{
    if (!onContextThread([this, roomId, done] { QuitRoom(roomId, done); }))
        return;
    const KXMemberWait outcome = m_account ? m_account->quitRoom(roomId) : nullptr;
    // Maps the raw answer: no answer gives NoAnswer, no refusals give Left, and a refusal gives
    // Refused unless the room is missing, as there is then no membership left to end. outcome may
    // be null here, but finishLater passes answered as false, so it is not read.
    const auto answer = [outcome, done = std::move(done)](bool answered, const QStringList &refused) {
        if (!done)
            return;
        if (!answered)
            done(LeaveAnswer::NoAnswer);
        else
            done(refused.isEmpty() || outcome->roomMissing ? LeaveAnswer::Left : LeaveAnswer::Refused);
    };
    // Without a connection the room cannot answer: no answer at once.
    if (!outcome || !m_account->isConnected()) {
        finishLater(answer);
        return;
    }
    // A connection lost meanwhile: the wait ends it.
    watchOutcome(outcome, answer);
}

// Must run on the context's thread, as it changes the live session. The state is set before
// copying, so the copy is pending too. An unknown room gives a session with an empty id, which the
// callers test for.
KXSession KXImAccountServiceImpl::markedCopy(const QString &roomId)
{
    KXSession copy;
    if (KXSession *session = m_context->GetSession(KXImAddresses::roomJid(roomId))) {
        session->setState(KXSessionPending);
        copy.copyWithoutMessages(*session);
    }
    return copy;
}

bool KXImAccountServiceImpl::waitForMembers(const QString &roomId, const MemberChange &change)
{
    if (!m_account)
        return false;
    // The session is marked and copied on the context's thread; a caller
    // elsewhere waits a bounded time for that copy.
    auto taken = std::make_shared<std::promise<KXSession>>();
    // The promise is shared with the queued function, which may run after the wait below has given
    // up and would otherwise write to a destroyed object.
    std::future<KXSession> copied = taken->get_future();
    m_context->post([this, alive = std::weak_ptr<int>(m_alive), roomId, taken] {
        taken->set_value(alive.expired() ? KXSession() : markedCopy(roomId));
    });
    if (copied.wait_for(std::chrono::milliseconds(kSnapshotWaitMs)) != std::future_status::ready) {
        qCWarning(lcKxIm).noquote() << "room" << roomId << "not changed: its session could not be read in time";
        return false;
    }
    const KXSession copy = copied.get();
    if (copy.getID().isEmpty())
        return false;
    const KXMemberWait outcome = change(copy);
    if (!outcome)
        return false;
    // Blocks the calling thread until the answer or the time-out. The refusals are read after
    // answered is seen true, as in watchOutcome.
    waitForCondition([outcome] { return bool(outcome->answered); }, g_memberWaitSecs, kMemberPollMs);
    return outcome->answered && outcome->refused.isEmpty();
}

void KXImAccountServiceImpl::changeMembers(const QString &roomId, MemberChange change, MemberAnswer done)
{
    if (!onContextThread([this, roomId, change, done] { changeMembers(roomId, change, done); }))
        return;
    // Without an account the copy stays empty, so change, which uses m_account, is not called.
    // done still hears of the failure, later and from the loop.
    const KXSession copy = m_account ? markedCopy(roomId) : KXSession();
    const KXMemberWait outcome = copy.getID().isEmpty() ? nullptr : change(copy);
    if (!outcome) {
        finishLater(std::move(done));
        return;
    }
    watchOutcome(outcome, std::move(done));
}

bool KXImAccountServiceImpl::AddMembers(const QString &roomId, const QString &userId)
{
    // The last argument selects the direction: false adds, true removes.
    return waitForMembers(roomId, [this, userId](const KXSession &s) { return m_account->modifyMember(s, userId, false); });
}

bool KXImAccountServiceImpl::RemoveMembers(const QString &roomId, const QString &userId)
{
    return waitForMembers(roomId, [this, userId](const KXSession &s) { return m_account->modifyMember(s, userId, true); });
}

bool KXImAccountServiceImpl::ModifyMembers(const QString &roomId)
{
    return waitForMembers(roomId, [this](const KXSession &s) { return m_account->modifyMembers(s); });
}

void KXImAccountServiceImpl::AddMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done)
{
    changeMembers(roomId, [this, userId](const KXSession &s) { return m_account->modifyMember(s, userId, false); },
                  allTaken(std::move(done)));
}

void KXImAccountServiceImpl::RemoveMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done)
{
    changeMembers(roomId, [this, userId](const KXSession &s) { return m_account->modifyMember(s, userId, true); },
                  allTaken(std::move(done)));
}

void KXImAccountServiceImpl::ModifyMembers(const QString &roomId, std::function<void(bool)> done)
{
    // The wrapping also selects the MemberAnswer overload; passing done itself would call this
    // method again.
    ModifyMembers(roomId, allTaken(std::move(done)));
}

void KXImAccountServiceImpl::ModifyMembers(const QString &roomId, MemberAnswer done)
{
    changeMembers(roomId, [this](const KXSession &s) { return m_account->modifyMembers(s); }, std::move(done));
}

bool KXImAccountServiceImpl::TransferRoom(const QString &roomId, const QString &userId)
{
    if (!m_account)
        return false;
    // Leaving first, or after a refused add, would leave the room without
    // anybody to run it.
    if (!AddMembers(roomId, userId)) {
        qCWarning(lcKxIm).noquote() << "transfer of room" << roomId << "failed: the new member was not added";
        return false;
    }
    // The leave is not waited for: true means the new member was added, not that the room has
    // confirmed the leaving.
    QuitRoom(roomId);
    return true;
}

void KXImAccountServiceImpl::TransferRoom(const QString &roomId, const QString &userId, std::function<void(bool)> done)
{
    // The wait can outlast the service, so the leave is sent only while m_alive still exists. done
    // is told about the added member either way.
    AddMembers(roomId, userId, [this, alive = std::weak_ptr<int>(m_alive), roomId, done](bool added) {
        if (!added)
            qCWarning(lcKxIm).noquote() << "transfer of room" << roomId << "failed: the new member was not added";
        else if (!alive.expired())
            QuitRoom(roomId);
        if (done)
            done(added);
    });
}

// The vCard and friend calls run on the caller's thread; the account takes the client lock itself.
void KXImAccountServiceImpl::FetchVcard(QString id) { if (m_account) m_account->fetchVcard(id); }
void KXImAccountServiceImpl::StoreVcard(KXUser user) { if (m_account) m_account->storeVcard(user); }
void KXImAccountServiceImpl::AddFriend(const QString &id, const QString &text, const QString &ownName)
{
    if (m_account)
        m_account->addFriend(id, text, ownName);
}
void KXImAccountServiceImpl::RemoveFriend(const QString &id) { if (m_account) m_account->removeFriend(id); }
void KXImAccountServiceImpl::ProcessFriendReq(const QString &id, bool accept, const QString &ownName)
{
    if (m_account)
        m_account->processFriendReq(id, accept, ownName);
}
