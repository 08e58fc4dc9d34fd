#include "business/conversation/RoomMembership.h"

#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/WriteAnswer.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <atomic>

namespace RoomMembershipLocal {

// A leave is owed to two servers: the API's list of the room's members and
// the IM room's affiliations. Each half is kept until its own server agreed,
// so a half already taken is not asked again.
enum class Half { Api, Im };

const QString kPendingLeaves = QStringLiteral("PendingRoomLeaves");

std::atomic_int g_resendIntervalMs{kLeaveResendIntervalMs};

// Counts the leaves the API took in this run; a room's details are asked
// for under the count of the moment (roomListMark), so that what they say
// can be placed before or after a leave the API took. 1 stands for a leave
// taken in an earlier run, before anything asked in this one.
std::atomic<quint64> g_listMarks{1};

QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

// Kept per user in the user settings: "<user>/api" and "<user>/im" list the
// rooms whose half is owed, "<user>/apitaken" those of a kept leave whose
// API half the service took; separated by spaces (room addresses have none).
QString halfKey(const QString &user, Half half)
{
    return user + (half == Half::Api ? QStringLiteral("/api") : QStringLiteral("/im"));
}

QString takenKey(const QString &user)
{
    return user + QStringLiteral("/apitaken");
}

QStringList storedRooms(const QString &user, const QString &key)
{
    if (user.isEmpty())
        return {};
    const QString stored = KXBusiUtils::ReadUserIniFile(kPendingLeaves, key);
    QStringList rooms = stored.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    rooms.removeAll(QString(QChar(1))); // no settings file to read
    return rooms;
}

void storeRoom(const QString &user, const QString &key, const QString &roomId, bool listed)
{
    QStringList rooms = storedRooms(user, key);
    if (rooms.contains(roomId) == listed)
        return;
    if (listed)
        rooms.append(roomId);
    else
        rooms.removeAll(roomId);
    KXBusiUtils::WriteUserIniFile(kPendingLeaves, key, rooms.join(QLatin1Char(' ')));
}

QStringList owed(const QString &user, Half half)
{
    return storedRooms(user, halfKey(user, half));
}

QString roomKey(const QString &user, const QString &roomId)
{
    return user + QLatin1Char(' ') + roomId;
}

// The mark under which the API took a room's leave in this run; GUI thread.
QHash<QString, quint64> &takenMarks()
{
    static QHash<QString, quint64> marks;
    return marks;
}

void setOwed(const QString &user, Half half, const QString &roomId, bool owing)
{
    storeRoom(user, halfKey(user, half), roomId, owing);
    // A leave over (or dropped) leaves nothing to place the room's lists by.
    if (!owing && !owed(user, Half::Api).contains(roomId) && !owed(user, Half::Im).contains(roomId)) {
        storeRoom(user, takenKey(user), roomId, false);
        takenMarks().remove(roomKey(user, roomId));
    }
}

// The API took the leave while the IM room's half is still owed: from now
// on a list of the API that holds the user was made after the leave.
void apiTook(const QString &user, const QString &roomId)
{
    if (!owed(user, Half::Im).contains(roomId))
        return;
    storeRoom(user, takenKey(user), roomId, true);
    takenMarks().insert(roomKey(user, roomId), ++g_listMarks);
}

// Whether the API's list asked for under askedAt was made after the API
// took the room's kept leave.
bool askedAfterApiTook(const QString &user, const QString &roomId, quint64 askedAt)
{
    if (!storedRooms(user, takenKey(user)).contains(roomId))
        return false;
    return askedAt >= takenMarks().value(roomKey(user, roomId), 1);
}

void owe(const QString &user, const QString &roomId, bool owing)
{
    setOwed(user, Half::Api, roomId, owing);
    setOwed(user, Half::Im, roomId, owing);
}

// The sendings of a room's leave still under way, and the rooms asked to go
// again meanwhile; GUI thread. A half is never out twice at once: its server
// would answer each, and one refusal would be told twice.
QHash<QString, int> &sendingsOut()
{
    static QHash<QString, int> out;
    return out;
}

QSet<QString> &sendAfterwards()
{
    static QSet<QString> rooms;
    return rooms;
}

void resendLeave(const QString &user, const QString &roomId);

void keepResending();

QStringList owedRooms(const QString &user)
{
    QStringList rooms = owed(user, Half::Api) + owed(user, Half::Im);
    rooms.removeDuplicates();
    return rooms;
}

void showSession(const QString &sessionId)
{
    KXEventMessage message;
    message.setID(sessionId);
    IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, message);
}

void removeOwnMembership(const QString &user, const QString &roomId, ApiResponse<void *> *reply)
{
    const QString domain = KXConfiger::instance()->getBaseDomain();
    ApiService::instance()->removeChatMember(user + QLatin1Char('@') + domain, roomId, 2, {}, domain, reply);
}

// One sending of a leave: the halves still owed go out together, and what
// they came to is told once both answered.
struct Attempt
{
    QString user;
    QString roomId;
    int waiting = 0;
    bool first = false;
    WriteVerdict verdict = WriteVerdict::agreed(); // the gravest answer so far
    WriteAnswer answer;
};

// A half the server answered is done with, yes or no; only a half without
// an answer stays owed. A refusal ends the leave in the client as it is
// (the room stays left) and is told whenever it comes, once; no answer is
// told on the first sending only, as what it is: the leave goes again by
// itself.
void halfAnswered(const std::shared_ptr<Attempt> &attempt, const WriteVerdict &verdict)
{
    if (verdict.kind() == WriteVerdict::Kind::Refused
        || (verdict.kind() == WriteVerdict::Kind::NoAnswer && attempt->verdict.isAgreed()))
        attempt->verdict = verdict;
    if (--attempt->waiting > 0)
        return;
    switch (attempt->verdict.kind()) {
    case WriteVerdict::Kind::Refused:
        attempt->answer.settle(attempt->verdict, [] {}, [] {});
        break;
    case WriteVerdict::Kind::NoAnswer:
        if (attempt->first)
            attempt->answer.tellFailure(quitKeptText());
        break;
    default:
        break;
    }
    const QString key = roomKey(attempt->user, attempt->roomId);
    if (--sendingsOut()[key] > 0)
        return;
    sendingsOut().remove(key);
    if (sendAfterwards().remove(key))
        resendLeave(attempt->user, attempt->roomId);
}

WriteVerdict imVerdict(IImAccountService::LeaveAnswer answer)
{
    switch (answer) {
    case IImAccountService::LeaveAnswer::Left:
        return WriteVerdict::agreed();
    case IImAccountService::LeaveAnswer::Refused:
        return WriteVerdict::refused();
    case IImAccountService::LeaveAnswer::NoAnswer:
        break;
    }
    return WriteVerdict::noAnswer();
}

// Asks each server for the half of the leave it still owes. The first
// sending tells over asker's window (while stillShows, when given); a later
// one waits for a sending under way to end, and then goes.
void sendLeave(const QString &user, const QString &roomId, bool first, QObject *asker,
               std::function<bool()> stillShows = {})
{
    const bool im = owed(user, Half::Im).contains(roomId);
    const bool api = owed(user, Half::Api).contains(roomId);
    if (!im && !api)
        return;
    keepResending();
    const QString key = roomKey(user, roomId);
    if (!first && sendingsOut().value(key) > 0) {
        sendAfterwards().insert(key);
        return;
    }
    ++sendingsOut()[key];
    auto attempt = std::make_shared<Attempt>();
    attempt->user = user;
    attempt->roomId = roomId;
    attempt->first = first;
    attempt->waiting = int(im) + int(api);
    attempt->answer = WriteAnswer(first ? asker : nullptr);
    if (stillShows)
        attempt->answer.about(std::move(stillShows));
    attempt->answer.named(roomSubject(roomId)).failureText(quitRefusedText());
    if (im) {
        const auto answered = [user, roomId, attempt](IImAccountService::LeaveAnswer answer) {
            if (answer != IImAccountService::LeaveAnswer::NoAnswer)
                setOwed(user, Half::Im, roomId, false);
            halfAnswered(attempt, imVerdict(answer));
        };
        if (std::shared_ptr<IImAccountService> service = KXPlatform::instance()->getImAccountService())
            service->QuitRoom(roomId, answered);
        else
            postToGuiThread([answered] { answered(IImAccountService::LeaveAnswer::NoAnswer); });
    }
    if (!api)
        return;
    // A write that ends its attempt on every verdict, yes or no.
    fetchThenApply(
            [user, roomId] {
                // The leave tells its own failure.
                const ApiResponseReporter::ActionScope scope;
                ApiResponse<void *> reply;
                removeOwnMembership(user, roomId, &reply);
                const WriteVerdict verdict = WriteVerdict::of(reply);
                // Nothing is read from the answer: a yes is a yes.
                return verdict.isUnread() ? WriteVerdict::agreed() : verdict;
            },
            [user, roomId, attempt](const WriteVerdict &verdict) {
                if (verdict.kind() != WriteVerdict::Kind::NoAnswer)
                    setOwed(user, Half::Api, roomId, false);
                if (verdict.isAgreed())
                    apiTook(user, roomId);
                halfAnswered(attempt, verdict);
            });
}

// A room that lists the own user again (joined on purpose since) is not
// left again: its kept leave is dropped.
void resendLeave(const QString &user, const QString &roomId)
{
    ChatSession *session = ChatSession::getSession(roomId);
    if (session && session->hasUser(user))
        owe(user, roomId, false);
    else
        sendLeave(user, roomId, false, nullptr);
}

// While a leave is kept, every kept leave goes again at a steady interval:
// the JSON-API tells nobody that it answers again, and the IM account may
// have stayed connected all along. GUI thread.
void onResendTick();

QTimer *resendTimer()
{
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, timer, [] { onResendTick(); });
    }
    return timer;
}

void keepResending()
{
    QTimer *timer = resendTimer();
    if (!timer || timer->isActive())
        return;
    timer->start(g_resendIntervalMs);
}

void onResendTick()
{
    if (owedRooms(ownId()).isEmpty()) {
        if (QTimer *timer = resendTimer())
            timer->stop();
        return;
    }
    resendPendingLeaves();
}

} // namespace RoomMembershipLocal

NoticeMessage makeRoomNotice(const QString &roomId, bool join)
{
    KXUser *self = contextService()->GetMySelf();
    NoticeMessage notice;
    notice.setID(roomId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(RoomMembershipLocal::ownId());
    notice.setSessionId(roomId);
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(join ? QStringLiteral("muc_addmember") : QStringLiteral("muc_removemember"));
    const QString who = self ? self->getNick() + QLatin1Char('-') + self->getOrgsName() : QString();
    notice.setText(who + (join ? QStringLiteral(" 加入聊天") : QStringLiteral(" 退出聊天")));
    if (!join)
        notice.setLinkNo(RoomMembershipLocal::ownId());
    return notice;
}

bool joinChatRoom(const QString &roomId, bool announce, std::function<void(bool joined)> joined)
{
    if (!ChatSession::getSession(roomId))
        return false;
    const QString own = RoomMembershipLocal::ownId();
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (!im) {
        postToGuiThread([joined] {
            if (joined)
                joined(false);
        });
        return true;
    }
    // The room joined is the client's own data whatever became of the window
    // that asked: it is applied with no receiver, and the caller's answer
    // follows it.
    const auto answered = LaterAnswer().answer<bool>(
            [roomId, own, announce, joined](bool agreed) {
                ChatSession *session = agreed ? ChatSession::getSession(roomId) : nullptr;
                if (session) {
                    dropPendingLeave(roomId);
                    const bool member = session->members().contains(own);
                    session->addUser(own);
                    if (member && announce) {
                        RoomMembershipLocal::showSession(roomId);
                    } else if (announce) {
                        const NoticeMessage notice = makeRoomNotice(roomId, true);
                        runOnPool([roomId, notice] {
                            if (std::shared_ptr<IImAccountService> account =
                                        KXPlatform::instance()->getImAccountService())
                                account->SendIMMessage(roomId, notice);
                            RoomMembershipLocal::showSession(roomId);
                        });
                    }
                }
                if (joined)
                    joined(session != nullptr);
            },
            [](bool) {});
    im->AddMembers(roomId, own, answered);
    return true;
}

QString joinRefusedText()
{
    return QStringLiteral("加入聊天失败，请稍候再试...");
}

QString roomSubject(const QString &roomId)
{
    const ChatSession *session = ChatSession::getSession(roomId);
    return session && !session->getName().isEmpty() ? QStringLiteral("群聊“%1”").arg(session->getName()) : QString();
}

bool mayLeaveRoom(const KXSession &session)
{
    const QString own = RoomMembershipLocal::ownId();
    return !session.admins().contains(own) && session.getOwner() != own;
}

void quitChatRoom(const QString &roomId, bool announce, QObject *asker, std::function<bool()> stillShows)
{
    const QString own = RoomMembershipLocal::ownId();
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (announce && im)
        im->SendIMMessage(roomId, makeRoomNotice(roomId, false));
    // Kept before anything is asked: a client that stops now still owes the
    // servers this leave at its next start.
    RoomMembershipLocal::owe(own, roomId, true);
    // The user is no member any more, here as on the server: the room's
    // panel lists the others only, and writing into the room does not enter
    // it again (the IM layer enters only rooms the user belongs to). The
    // change is stored, so it holds after a restart too (also when the
    // leave notice took the user out of the session already).
    storeWithoutMembers(roomId, {own});
    RoomMembershipLocal::sendLeave(own, roomId, true, asker, std::move(stillShows));
}

QString quitRefusedText()
{
    return QStringLiteral("退出聊天失败，请稍候再试...");
}

QString quitKeptText()
{
    return QStringLiteral("服务器没有应答，退出请求将在服务恢复后自动重新发送。");
}

void dropPendingLeave(const QString &roomId)
{
    RoomMembershipLocal::owe(RoomMembershipLocal::ownId(), roomId, false);
}

void keepImLeave(const QString &roomId)
{
    const QString own = RoomMembershipLocal::ownId();
    RoomMembershipLocal::setOwed(own, RoomMembershipLocal::Half::Im, roomId, true);
    RoomMembershipLocal::sendLeave(own, roomId, false, nullptr);
}

bool isLeavePending(const QString &roomId)
{
    return RoomMembershipLocal::owedRooms(RoomMembershipLocal::ownId()).contains(roomId);
}

quint64 roomListMark()
{
    return RoomMembershipLocal::g_listMarks;
}

void keepLeavingUserOut(KXSession &session, quint64 askedAt)
{
    const QString roomId = session.getID();
    if (!isLeavePending(roomId))
        return;
    const QString own = RoomMembershipLocal::ownId();
    // The API took the leave before its list was asked for, and the list
    // holds the user again: an administrator added the user back since, and
    // the rest of the leave must not take the user out once more.
    if (session.hasUser(own) && RoomMembershipLocal::askedAfterApiTook(own, roomId, askedAt)) {
        dropPendingLeave(roomId);
        return;
    }
    session.removeUser(own);
}

void resendPendingLeaves()
{
    if (!isGuiThread()) {
        callOnGuiThread([] { resendPendingLeaves(); });
        return;
    }
    const QString own = RoomMembershipLocal::ownId();
    const QStringList rooms = RoomMembershipLocal::owedRooms(own);
    for (const QString &roomId : rooms)
        RoomMembershipLocal::resendLeave(own, roomId);
}

void watchPendingLeaves()
{
    if (!isGuiThread()) {
        callOnGuiThread([] { watchPendingLeaves(); });
        return;
    }
    if (!RoomMembershipLocal::owedRooms(RoomMembershipLocal::ownId()).isEmpty())
        RoomMembershipLocal::keepResending();
}

void setLeaveResendIntervalMs(int ms)
{
    RoomMembershipLocal::g_resendIntervalMs = ms;
    QTimer *timer = RoomMembershipLocal::resendTimer();
    if (timer && timer->isActive())
        timer->start(ms);
}
