/*
 * Dispatches a push notice on its business code and changes the chat sessions to match: rooms are
 * opened, refreshed or deleted, members replaced, notices added and order messages sent. handle()
 * does the short cases itself and gives room assignments to serviceRoomAssigned() and orders to
 * payOrder(). Several steps end in a later answer, so their callbacks keep ids and copies and look
 * the session up again instead of holding its pointer. The assignment counters are shared between
 * calls and let a late refusal tell whether it is still about the newest assignment.
 */
#include "business/conversation/PushMessageHandler.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/OrderMessage.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/SessionTexts.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "support/kx_base/LaterAnswer.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcPushHandler, "kx.business.services.push")

namespace {

std::once_flag g_PushMessageHandlerOnce;
std::unique_ptr<PushMessageHandler> g_PushMessageHandlerInstance;

// The whole notice as one line of JSON, for the log.
QString mapText(const PushMessage &push)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(push.toMap())).toJson(QJsonDocument::Compact));
}

// The temporary session only carries the id and the members into openChatSession(); the pointer
// returned is the session registered under that id, looked up afterwards.
ChatSession *openRoom(const QString &room, bool show, const QStringList &members = {})
{
    ChatSession temporary;
    temporary.setID(room);
    for (const QString &member : members)
        temporary.addUser(member);
    openChatSession(&temporary, true, show);
    return ChatSession::getSession(room);
}

// How many assignments each service room had, to tell the newest; GUI thread.
QHash<QString, quint64> &serviceRoomAssignments()
{
    static QHash<QString, quint64> assignments;
    return assignments;
}

// The order map uses the same keys whether it is one entry of a list or the notice's own
// parameters, so payOrder() can pass either.
OrderMessage payMessage(const QString &id, const QString &room, const QVariantMap &order)
{
    OrderMessage message;
    message.setID(id);
    message.setSessionId(room);
    KXUser *self = contextService()->GetMySelf();
    message.setSenderId(self ? self->getID() : QString());
    message.setIsPay(QStringLiteral("1"));
    message.setLinkTitle(order.value(QStringLiteral("orderTitle")).toString());
    message.setLinkDesc(order.value(QStringLiteral("orderPrice")).toString());
    message.setLinkId(order.value(QStringLiteral("orderSn")).toString());
    message.setSendStatus(KXMessage::Sending);
    return message;
}

void send(const QString &room, const KXMessage &message)
{
    // Goes straight to the account and not through the context; without an account nothing is
    // sent.
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(room, message);
}

} // namespace

PushMessageHandler *PushMessageHandler::instance()
{
    std::call_once(g_PushMessageHandlerOnce, [] { g_PushMessageHandlerInstance.reset(new PushMessageHandler); });
    return g_PushMessageHandlerInstance.get();
}

// A code that matches no branch is ignored.
void PushMessageHandler::handle(PushMessage push)
{
    const QString code = push.busiType;
    const QString room = push.params.value(QStringLiteral("roomId")).toString();
    // True means the room id is missing, which is logged, and the branch has to stop. It is called
    // inside the branches and not up front, because some codes do without a room.
    const auto noRoom = [&]() {
        if (!room.isEmpty())
            return false;
        qCWarning(lcPushHandler).noquote() << "no room id :" << mapText(push);
        return true;
    };

    if (code == QLatin1String("CS_S_001") || code == QLatin1String("CS_S_002")) {
        if (!noRoom())
            serviceRoomAssigned(push, room);
    } else if (code == QLatin1String("CS_C_002") || code == QLatin1String("CS_C_003")) {
        // Only a room the client already has is refreshed; this notice does not open one.
        if (noRoom() || !ChatSession::getSession(room))
            return;
        refreshChatRoomDetail(room);
        if (!push.content.isEmpty())
            SessionTexts::addNormalNotice(push.content, NoticeMessage::Own, room);
    } else if (code == QLatin1String("CS_S_004")) {
        if (noRoom())
            return;
        if (ChatSession *session = ChatSession::getSession(room))
            contextService()->OnDeleteSession(session);
    } else if (code == QLatin1String("1301")) {
        if (noRoom())
            return;
        ChatSession *session = ChatSession::getSession(room);
        if (!session)
            return;
        // The change is made on a copy without the messages and handed to the context as a members
        // update, so that the context applies it to the session.
        ChatSession changed;
        changed.copyWithoutMessages(*session);
        KXUser *self = contextService()->GetMySelf();
        changed.removeUser(self ? self->getID() : QString());
        contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
        // The answer comes later and only picks the link of the notice: join at once when it is
        // true, else apply to join. The notice is captured by value because handle() has returned
        // by then.
        hasAdminInMyOrgan(room, LaterAnswer().answer<bool>([push](bool direct) mutable {
            if (direct)
                SessionTexts::addLinkNotice(push, QStringLiteral("立即加入"), QStringLiteral("muc_directJoin"));
            else
                SessionTexts::addLinkNotice(push, QStringLiteral("申请加入"), QStringLiteral("muc_applyjoin"));
        }, [](bool) {}));
    } else if (code == QLatin1String("1302")) {
        if (noRoom())
            return;
        // The room has to exist before the notice is added to it; unlike the quote case below, it
        // is also shown.
        if (!ChatSession::getSession(room))
            openRoom(room, true);
        SessionTexts::addLinkNotice(push, QStringLiteral("同意"), QStringLiteral("muc_agreejoin"));
    } else if (code == QLatin1String("ORD_DAK_002")) {
        // A missing room id is passed over here without a log line.
        if (!room.isEmpty())
            payOrder(push, room);
    } else if (code == QLatin1String("QUO_R_001")) {
        if (noRoom())
            return;
        if (!ChatSession::getSession(room))
            openRoom(room, false);
        SessionTexts::addNormalNotice(push.content, NoticeMessage::All, room);
    } else if (code == QLatin1String("TRV_001")) {
        // A missing or non-numeric state reads as 0 and is dropped by the check below, so only
        // positive states reach the shell.
        const int state = push.params.value(QStringLiteral("officeState")).toInt();
        if (state <= 0)
            return;
        IChatShell::current()->setWorkStatus(state);
        IChatShell::current()->notifyUIEvent(IChatShell::WorkStatusChanged, KXEventMessage());
    }
}

// A room already known gets its members replaced and waits for the IM room's answer before it is
// shown; a new one is opened with the members and shown without that wait.
void PushMessageHandler::serviceRoomAssigned(const PushMessage &push, const QString &room)
{
    const QString customer = push.params.value(QStringLiteral("buId")).toString();
    if (customer.isEmpty())
        qCWarning(lcPushHandler).noquote() << "no client  buid :" << mapText(push);
    const QString own = IChatShell::current()->myself().buId;
    const QString content = push.content;
    // The room is shown once the IM server took its members and a customer
    // the context lacks was fetched; the session is looked up again then, as
    // it may have gone meanwhile.
    auto show = [room, customer, content](bool) {
        // Without a customer there is nobody to fetch, and the empty id must not be asked for.
        const QStringList wanted = customer.isEmpty() ? QStringList() : QStringList{customer};
        RosterProvider::instance()->resolveUsers(wanted, {}, LaterAnswer().answer<>([room, customer, content] {
            if (ChatSession *session = ChatSession::getSession(room)) {
                if (KXUser *user = customer.isEmpty() ? nullptr : contextService()->GetUser(customer))
                    session->setExtendInfo(user, customer);
                if (!content.isEmpty())
                    SessionTexts::addNormalNotice(content, NoticeMessage::Own, session->getID());
            }
            KXEventMessage event;
            event.setID(room);
            IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, event);
        }, [] {}));
    };
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (ChatSession *known = ChatSession::getSession(room)) {
        // Copied before the list is replaced, since a refusal has to put exactly these members
        // back.
        const QStringList before = known->members();
        setSessionMembers(room, {own, customer});
        const quint64 assignment = ++serviceRoomAssignments()[room];
        if (im) {
            // The room is shown once the IM room took the members the server
            // named. Nobody asked for this room here, so a refusal puts the
            // session back as it was and is only logged: a box would pop up
            // over whatever the user is doing. A newer assignment made
            // meanwhile stays: the list read before this one is older still.
            // No answer in time is no refusal: the room may well have taken
            // them, and the assignment is the service's word, so it stands.
            const IImAccountService::MemberAnswer answered =
                    [show, room, before, assignment, text = mapText(push)](bool answered, const QStringList &refused) {
                        if (!answered)
                            qCWarning(lcPushHandler).noquote() << "room did not answer its members :" << text;
                        if (!answered || refused.isEmpty()) {
                            show(true);
                            return;
                        }
                        qCWarning(lcPushHandler).noquote() << "room refused its members :" << text;
                        // Two assignments in a row get 1 and 2. A refusal of the first then finds
                        // 2 and leaves the list alone; a refusal of the second matches and
                        // restores the members read just before it.
                        if (serviceRoomAssignments().value(room) == assignment)
                            setSessionMembers(room, before);
                    };
            im->ModifyMembers(room, answered);
            // The answer calls show() from here on; falling through would show the room before the
            // IM server had spoken.
            return;
        }
    } else {
        openRoom(room, false, {own, customer});
    }
    // Reached when the room was just opened or no IM account is there to ask. The argument is
    // ignored by show(); it only gives it the shape of an answer.
    show(false);
}

void PushMessageHandler::payOrder(const PushMessage &push, const QString &room)
{
    const ChatOwnUser own = IChatShell::current()->myself();
    // Only the buyer's own client goes on, and only for order type 0, which is also what a missing
    // type reads as.
    if (push.params.value(QStringLiteral("buyerUserId")).toInt() != own.id
        || push.params.value(QStringLiteral("orderType")).toInt() != 0)
        return;
    if (!ChatSession::getSession(room))
        openRoom(room, false);
    // A notice carries either a list of orders or one order directly in its parameters; the list
    // wins when it has entries.
    const QVariantList orders = push.params.value(QStringLiteral("orderList")).toList();
    if (!orders.isEmpty()) {
        // The index keeps the ids of one notice apart: seq 57 with two orders gives "pay57_0" and
        // "pay57_1". Being built from seq and not from a new guid, they come out the same for the
        // same notice.
        for (int i = 0; i < orders.size(); ++i)
            send(room, payMessage(QStringLiteral("pay%1_%2").arg(push.seq).arg(i), room, orders.at(i).toMap()));
        return;
    }
    // The single order needs no index, so seq 57 gives "pay57".
    send(room, payMessage(QStringLiteral("pay") + push.seq, room, push.params));
}
