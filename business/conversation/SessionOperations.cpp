#include "business/conversation/SessionOperations.h"

#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionDetail.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/services/WriteVerdict.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/context/ContextService.h"
#include "business/conversation/RosterProvider.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

const QString kSessionOperationsBusiness = QStringLiteral("business");
const QList<int> kPushKinds = {100, 200, 300, 500, 600};

// The service room's state; GUI thread only.
QString g_serviceSessionId;
bool g_serviceFetching = false;
QList<std::function<void(const QString &)>> g_serviceWaiters;

struct ServiceRoomFetch
{
    WriteVerdict verdict = WriteVerdict::noAnswer(); // whether the room could be had
    bool created = false;
    QString room; // the room's address
    QStringList members;
};

// Asks for the customer-service room of the organisation (groupId empty) or
// of the business group groupId; a reply without a room registers a new one.
// created tells whether the room is new; the verdict whether it could be had.
WriteVerdict fetchServiceRoomId(const QString &groupId, QString &room, bool &created)
{
    ApiService *api = ApiService::instance();
    ApiResponse<QString> reply;
    if (groupId.isEmpty())
        api->getServiceChatRoomId(&reply);
    else
        api->getGroupServiceChatRoomId(groupId.toInt(), &reply);
    if (!reply.isSuccess())
        return WriteVerdict::of(reply);
    room = reply.getBody();
    if (!room.isEmpty())
        return WriteVerdict::agreed();
    created = true;
    const QString fresh = buildSessionId(groupId.isEmpty() ? 2 : 5, QString());
    ApiResponse<void *> registered;
    if (groupId.isEmpty())
        api->createServiceChartRoom(fresh, &registered);
    else
        api->createGroupServiceChartRoom(groupId.toInt(), fresh, &registered);
    if (!registered.isSuccess())
        return WriteVerdict::of(registered);
    room = fresh;
    return WriteVerdict::agreed();
}

QStringList fetchRoomMembers(const QString &room)
{
    ApiResponse<ChatRoomDetail> reply;
    ApiService::instance()->getChatRoomDetail(room, 1, &reply);
    QStringList members;
    if (!reply.isSuccess() || !roomDetailNames(reply.getBody(), room))
        return members;
    for (const ChatMemberInfo &member : reply.getBody().list)
        members.append(member.buId);
    return members;
}

struct StaffAnswer
{
    NoticeMessage notice; // "own"; a text only when no staff member was given
    QString staff;
    WriteVerdict verdict = WriteVerdict::agreed(); // whether the staff read
};

// The notice that tells the user of a staff request: "own", sent by ownBuid.
NoticeMessage staffNotice(const QString &sessionId, const QString &ownBuid)
{
    NoticeMessage notice;
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownBuid);
    notice.setSessionId(sessionId);
    notice.setSubtype(NoticeMessage::Own);
    return notice;
}

// On the pool, with values only: the staff member, or the prompt to show
// when there is none.
StaffAnswer askServiceStaff(const QString &sessionId, const QString &unionId, NoticeMessage notice)
{
    StaffAnswer answer;
    answer.notice = notice;
    if (sessionId.isEmpty())
        return answer;
    ApiResponse<ServiceRespBody> reply;
    ApiService::instance()->getServiceStaff(unionId.toInt(), &reply);
    answer.verdict = WriteVerdict::of(reply);
    if (!answer.verdict.isAgreed())
        return answer;
    answer.staff = reply.getBody().userJId;
    const QString prompt = reply.getBody().prompt;
    if (answer.staff.isEmpty())
        answer.notice.setText(prompt.isEmpty() ? QStringLiteral("客服暂时失联，请稍候再试...") : prompt);
    return answer;
}

std::mutex g_waitsMutex;
SessionOperationWaits g_waits;

SessionOperationWaits waits()
{
    std::lock_guard<std::mutex> locker(g_waitsMutex);
    return g_waits;
}

void showSession(const QString &sessionId)
{
    KXEventMessage message;
    message.setID(sessionId);
    IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, message);
}

QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

} // namespace

void setSessionOperationWaits(const SessionOperationWaits &newWaits)
{
    std::lock_guard<std::mutex> locker(g_waitsMutex);
    g_waits = newWaits;
}

void openChatSession(ChatSession *session, bool wait, bool show)
{
    if (!session)
        return;
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->CreateSession(*session);
    const QString id = session->getID();
    const SessionOperationWaits w = waits();
    if (wait) {
        // The IM account files the session once its room is up, which may
        // take a server round trip: the context takes it now instead, and
        // the account's filing later finds it there. Off the window thread
        // the context queues this.
        contextService()->OnAddSession(*session);
        if (show)
            showSession(id);
        return;
    }
    if (!show)
        return;
    // The poll runs on the window thread, which owns the sessions; it ends
    // when the session appears, when its limit passes or with the application.
    callOnGuiThread([id, w] {
        auto *poll = new QTimer(QCoreApplication::instance());
        poll->setObjectName(QLatin1String(kShowPollName));
        poll->setInterval(w.pollIntervalMs);
        QElapsedTimer started;
        started.start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, id, started, limit = w.showPollLimitMs] {
            const bool found = ChatSession::getSession(id) != nullptr;
            if (found || started.elapsed() >= limit) {
                poll->stop();
                poll->deleteLater();
            }
            if (found)
                showSession(id);
        });
        poll->start();
    });
}

namespace {

// The chat of two users the context holds (complete or as the server left
// them); null when either is missing.
ChatSession *userChatOf(const QString &otherBuid, const QString &ownBuid, const QString &groupId, bool show)
{
    IContextService *context = contextService();
    KXUser *other = context->GetUser(otherBuid);
    KXUser *own = context->GetUser(ownBuid);
    if (!other || !own)
        return nullptr;
    const int orgA = other->getOrgId().toInt();
    const int orgB = own->getOrgId().toInt();
    const QString id = groupId.toInt() != 0
            ? unionSessionIdOf(groupId, orgA, orgB, other->getExtID(), own->getExtID())
            : organSessionIdOf(orgA, orgB, other->getExtID(), own->getExtID());
    ChatSession *session = ChatSession::getSession(id);
    if (!session) {
        ChatSession fresh;
        fresh.setID(id);
        fresh.setLastTime(KXUtils::getCurrentTimestamp());
        fresh.addUser(otherBuid);
        fresh.addUser(ownBuid);
        openChatSession(&fresh, true, false);
        session = ChatSession::getSession(id);
    }
    if (show && session)
        showSession(id);
    return session;
}

} // namespace

void openUserChat(const QString &otherBuid, const QString &ownBuid, const QString &groupId, bool show,
                  std::function<void(ChatSession *)> opened)
{
    // Users the context lacks are fetched first, without waiting. A user the
    // server refuses is told by the action (here, or by the caller, which
    // knows what was lost), not again by the application's report.
    RosterProvider::instance()->resolveUsers({otherBuid, ownBuid}, {}, LaterAnswer().answer<>([=] {
        ChatSession *session = userChatOf(otherBuid, ownBuid, groupId, show);
        // The user asked for the chat: a user the server does not know
        // leaves nothing to open, and that is said rather than nothing shown.
        if (!session && show)
            WriteAnswer::tell(nullptr, userChatMissingText());
        if (opened)
            opened(session);
    }, [] {}), true);
}

QString userChatMissingText()
{
    return QStringLiteral("未找到该用户，无法发起会话");
}

namespace {

// Hands a new session to the IM account and files it at once, rather than
// waiting for the IM layer to file it.
void fileOpenedSession(const ChatSession &fresh)
{
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (im && im->IsActive())
        im->CreateSession(fresh);
    if (!ChatSession::getSession(fresh.getID()))
        contextService()->OnAddSession(fresh);
}

void answerAdminInMyOrgan(const QString &sessionId, const std::function<void(bool)> &done)
{
    // The session may have left the context while its details loaded.
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session) {
        done(false);
        return;
    }
    const QStringList admins = session->admins();
    RosterProvider::instance()->resolveUsers(admins, {}, LaterAnswer().answer<>([admins, done] {
        const int ownOrgan = IChatShell::current()->myself().organId;
        done(std::any_of(admins.cbegin(), admins.cend(), [ownOrgan](const QString &admin) {
            KXUser *user = RosterProvider::instance()->knownUser(admin);
            return user && user->getOrgId().toInt() == ownOrgan;
        }));
    }, [] {}));
}

} // namespace

void hasAdminInMyOrgan(const QString &sessionId, std::function<void(bool)> done)
{
    if (!isGuiThread()) {
        callOnGuiThread([sessionId, done] { hasAdminInMyOrgan(sessionId, done); });
        return;
    }
    if (sessionId.isEmpty()) {
        done(false);
        return;
    }
    if (!ChatSession::getSession(sessionId)) {
        ChatSession hidden;
        hidden.setID(sessionId);
        hidden.setIsHidden(true);
        fileOpenedSession(hidden);
    }
    ChatSession *session = ChatSession::getSession(sessionId);
    const SessionBusiType kind = session ? session->busiType() : SessionPlain;
    if (kind != SessionOrgan && kind != SessionUnion) {
        done(false);
        return;
    }
    if (session->admins().isEmpty())
        loadSessionDetail(sessionId, false,
                          LaterAnswer().answer<>([sessionId, done] { answerAdminInMyOrgan(sessionId, done); }, [] {}));
    else
        answerAdminInMyOrgan(sessionId, done);
}

namespace {

void finishServiceRequest(const QString &sessionId)
{
    g_serviceFetching = false;
    const QList<std::function<void(const QString &)>> waiters = std::exchange(g_serviceWaiters, {});
    for (const auto &waiter : waiters)
        waiter(sessionId);
}

ServiceRoomFetch fetchServiceRoom(const QString &group, const QString &mucDomain)
{
    // The room is looked up for the service row: a user who opens it is told
    // that it could not be had there; the application's box stays out of it.
    const ApiResponseReporter::ActionScope toldHere;
    ServiceRoomFetch fetched;
    QString room;
    fetched.verdict = fetchServiceRoomId(group, room, fetched.created);
    if (!fetched.verdict.isAgreed())
        return fetched;
    if (room.isEmpty()) {
        fetched.verdict = WriteVerdict::agreedUnread();
        return fetched;
    }
    fetched.room = KXUtils::getRoomJid(room, mucDomain);
    if (!fetched.created)
        fetched.members = fetchRoomMembers(fetched.room);
    return fetched;
}

void applyServiceRoom(const ServiceRoomFetch &fetched)
{
    const QString own = ownId();
    if (ChatSession::getSession(fetched.room)) {
        setSessionMembers(fetched.room, {own});
    } else {
        ChatSession fresh;
        fresh.setID(fetched.room);
        fresh.addUser(own);
        fileOpenedSession(fresh);
    }
    ChatSession *session = ChatSession::getSession(fetched.room);
    if (session && !fetched.created) {
        ChatSession changed;
        changed.copyWithoutMessages(*session);
        for (const QString &member : fetched.members)
            changed.addUser(member);
        contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
    }
    if (session)
        g_serviceSessionId = fetched.room;
    finishServiceRequest(session ? fetched.room : QString());
}

} // namespace

void getServiceSession(std::function<void(const QString &sessionId)> done)
{
    if (!isGuiThread()) {
        callOnGuiThread([done] { getServiceSession(done); });
        return;
    }
    if (!g_serviceSessionId.isEmpty()) {
        done(g_serviceSessionId);
        return;
    }
    g_serviceWaiters << done;
    if (g_serviceFetching)
        return;
    g_serviceFetching = true;
    KXConfiger *config = KXConfiger::instance();
    const QString group = config->getSingleGroup();
    const QString mucDomain = config->getMucDomain();
    // The callers say where a room that could not be had shows: they get
    // an empty id.
    ReadAnswer::handedOn([](const WriteVerdict &) { finishServiceRequest(QString()); })
            .fetch([group, mucDomain] { return fetchServiceRoom(group, mucDomain); }, applyServiceRoom,
                   [](const ServiceRoomFetch &) {});
}

void resetServiceSession()
{
    g_serviceSessionId.clear();
}

bool isServiceSession(const QString &sessionId)
{
    return !sessionId.isEmpty() && sessionId == g_serviceSessionId;
}

void requestServiceStaff(const QString &sessionId, const QString &unionId, const QString &ownBuid,
                         std::function<void(const NoticeMessage &notice)> done)
{
    // A staff read that fails is told in the chat by the notice (the caller
    // shows it), not again by the application's box.
    const NoticeMessage notice = staffNotice(sessionId, ownBuid);
    ReadAnswer::handedOn([notice, done](const WriteVerdict &) {
        NoticeMessage failed = notice;
        failed.setText(QStringLiteral("后台服务凌乱中，请稍候再试..."));
        done(failed);
    }).fetch([sessionId, unionId, notice] { return askServiceStaff(sessionId, unionId, notice); },
                   [sessionId, done](const StaffAnswer &answer) {
                       // The session may have left the context while the server was asked.
                       ChatSession *session = answer.staff.isEmpty() ? nullptr : ChatSession::getSession(sessionId);
                       std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
                       if (!session || !im) {
                           done(answer.notice);
                           return;
                       }
                       // The IM account names the room's members from the
                       // session, so the staff member goes in first; a room
                       // that does not take him takes him out again, stored,
                       // and the message waiting for him goes all the same.
                       const QString staff = answer.staff;
                       const bool wasMember = session->hasUser(staff);
                       ChatSession changed;
                       changed.copyWithoutMessages(*session);
                       changed.addUser(staff);
                       contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
                       const NoticeMessage notice = answer.notice;
                       NoticeMessage untold = notice;
                       untold.setText(QString());
                       WriteAnswer answered;
                       answered.failureText(staffRefusedText()).revert([sessionId, staff, wasMember, done, untold] {
                           ChatSession *current = ChatSession::getSession(sessionId);
                           if (current && !wasMember && current->hasUser(staff))
                               storeWithoutMembers(sessionId, {staff});
                           done(untold);
                       });
                       im->ModifyMembers(sessionId, answered.callback<bool>(
                                                            [](bool agreed) {
                                                                return agreed ? WriteVerdict::agreed()
                                                                              : WriteVerdict::refused();
                                                            },
                                                            [notice, done](bool) { done(notice); }, [](bool) {}));
                   }, [](const StaffAnswer &) {});
}

QString staffRefusedText()
{
    return QStringLiteral("客服未能加入会话，请稍候再试...");
}

ChatSession *getPushSession(int kind, bool create)
{
    if (!kPushKinds.contains(kind))
        return nullptr;
    // Each kind has one stream, known by its id. It is looked up through the
    // context's session index and seen through the chat layer's session view,
    // like every other session, rather than by walking the context's untyped
    // lists.
    const QString id = QStringLiteral("pushSession_%1").arg(kind);
    if (ChatSession *session = ChatSession::getSession(id))
        return session;
    if (!create)
        return nullptr;
    ChatSession fresh;
    fresh.setID(id);
    fresh.setSubType(kind);
    fresh.setInc(0);
    fresh.setLastTime(0);
    if (!contextService()->OnAddSession(fresh))
        return nullptr;
    return ChatSession::getSession(id);
}

QList<PushMessage> getPushMessages(int kind)
{
    QList<KXMessage *> all = contextService()->GetAllNotifyMessage().values();
    if (ChatSession *session = getPushSession(kind, false))
        all += session->getSortedMessages();
    std::sort(all.begin(), all.end(), compareMessages);
    QList<PushMessage> kept;
    for (KXMessage *message : all) {
        if (message->getExtendParam(QStringLiteral("isDeleted"), kSessionOperationsBusiness).toInt() != 0)
            continue;
        PushMessage push;
        push.loadMap(message->getExtendParam(QStringLiteral("msg_map"), kSessionOperationsBusiness).toMap());
        push.sourceMessage = message;
        if (push.noticeType == kind)
            kept << push;
    }
    return kept;
}

void ensureSystemPushSession()
{
    if (ChatSession::getSession(QStringLiteral("pushSession_300")))
        return;
    const QList<PushMessage> notices = getPushMessages(300);
    if (notices.isEmpty())
        return;
    ChatSession *session = getPushSession(300, true);
    if (!session || !notices.last().sourceMessage)
        return;
    session->setLastMessage(notices.last().sourceMessage);
    session->setLastTime(quint64(notices.last().createTime.toMSecsSinceEpoch()));
}

void setSessionMembers(const QString &sessionId, const QStringList &members)
{
    if (!isGuiThread()) {
        callOnGuiThread([sessionId, members] { setSessionMembers(sessionId, members); });
        return;
    }
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    ChatSession changed;
    changed.copyWithoutMessages(*session);
    changed.clearUsers();
    for (const QString &member : members)
        changed.addUser(member);
    contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
}

void storeWithoutMembers(const QString &sessionId, const QStringList &memberIds)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session || memberIds.isEmpty())
        return;
    ChatSession changed;
    changed.copyWithoutMessages(*session);
    for (const QString &id : memberIds)
        changed.removeUser(id);
    contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
}

void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title)
{
    IChatShell::current()->showHistoryRecord(sessionId, day, title.isEmpty() ? QStringLiteral("消息记录") : title);
}

QWidget *getMainWindow()
{
    return IChatShell::current()->mainWindow();
}
