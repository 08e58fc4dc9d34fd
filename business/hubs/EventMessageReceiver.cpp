#include "business/hubs/EventMessageReceiver.h"

#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/SessionTexts.h"
#include "business/hubs/KXPageEventFeed.h"
#include "support/kx_base/GuiThreadCall.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/hubs/SoundPlayer.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"

#include <algorithm>

namespace {

// The room service's own name in a room.
const QString kServiceSender = QStringLiteral("systemmucuser");

QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

void saveMessage(const KXMessage &message)
{
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveMessage(message);
}

void saveSession(const KXSession &session)
{
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveSession(session);
}

// A room notice of another member: what it says about the room is applied
// here, once, whatever window shows it.
void applyRoomNotice(ChatSession *session, ChatMessage *message)
{
    const QString kind = message->businessType();
    if (kind == QLatin1String("muc_addmember")) {
        session->setDetailLoad(false); // the room's details are fetched again
    } else if (kind == QLatin1String("muc_removemember")) {
        // A member announces only its own leaving; removing anybody else is
        // the service's word, never another member's.
        const QString removed = message->linkNo();
        if (removed == message->getSenderId() || message->getSenderId() == kServiceSender)
            session->removeUser(removed);
    } else if (kind == QLatin1String("stickRoom")) {
        KXUser *sender = contextService()->GetUser(message->getSenderId());
        message->setText(QStringLiteral("%1请求置顶聊天").arg(sender ? sender->getNick() : QString()));
        message->setLinkText(QStringLiteral("同意"));
        saveMessage(*message);
    }
}

// The room's details come from the server: they load on the pool, and the
// members-changed report follows on the GUI thread once they are applied.
void reloadRoomMembers(const QString &sessionId)
{
    loadSessionDetail(sessionId, true, [sessionId] {
        if (ChatSession *session = ChatSession::getSession(sessionId))
            contextService()->OnUpdateSession(*session, KXSessionUpdate::MembersEvent);
    });
}

} // namespace

EventMessageReceiver *EventMessageReceiver::instance()
{
    // Thread-safe first construction; the platform's queued events need the
    // receiver to live in the GUI thread, so the first call must come from it.
    static EventMessageReceiver receiver;
    return &receiver;
}

EventMessageReceiver::EventMessageReceiver()
{
    KXPlatform::instance()->Register(this, SLOT(on_message_event(uint, KXEventMessage)));
    // A room left while the server did not take the leave is not entered
    // again by what it still sends (see resendPendingLeaves below).
    KXPlatform::instance()->setRoomLeaveCheck([](const QString &roomJid) { return isLeavePending(roomJid); });
    PushMessageReceiver::instance(); // exists before the first push event
    m_sounds = std::make_unique<SoundPlayer>();
}

EventMessageReceiver::~EventMessageReceiver() = default;

void EventMessageReceiver::notifyUIEvent(uint code, KXEventMessage event)
{
    emit eventReceived(code, event);
}

void EventMessageReceiver::feedPages(KXPageEventFeed *feed)
{
    connect(this, &EventMessageReceiver::eventReceived, feed, &KXPageEventFeed::sgEventMessage);
    connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, feed,
            &KXPageEventFeed::sgPushMessage);
}

void EventMessageReceiver::on_message_event(uint type, KXEventMessage event)
{
    switch (type) {
    case KXPlatformEvent::NoticeAdded:
        PushMessageReceiver::instance()->on_message_event(type, event);
        return;
    case KXPlatformEvent::MessageAdded:
        if (!onMessageAdded(event.getID(), event.getInfoString()))
            return;
        break;
    case KXPlatformEvent::LoginSucceeded:
        // A leave kept from an earlier run goes again by itself, also when
        // the IM account does not connect.
        watchPendingLeaves();
        break;
    case KXPlatformEvent::ImConnected:
        joinServiceRoom();
        resendPendingLeaves();
        break;
    case KXPlatformEvent::ImReconnected:
        // The service answers again: what it did not take before goes again.
        resendPendingLeaves();
        break;
    case KXPlatformEvent::MessageUpdated:
        if (!onMessageUpdated(event.getID(), event.getInfoString()))
            return;
        break;
    default:
        break;
    }
    emit eventReceived(type, event);
}

bool EventMessageReceiver::onMessageAdded(const QString &sessionId, const QString &messageId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    ChatMessage *message = session ? session->getMessage(messageId) : nullptr;
    if (!message)
        return false;
    if (message->getSenderId() == ownId())
        return true;
    if (!session->isPmsoundMute())
        m_sounds->playMessageSound();
    if (message->getType() == KXMessageType::Notice)
        applyRoomNotice(session, message);
    return true;
}

bool EventMessageReceiver::onMessageUpdated(const QString &sessionId, const QString &messageId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    ChatMessage *message = session ? session->getMessage(messageId) : nullptr;
    if (!message)
        return false;
    session->setLastMsgDesc(SessionTexts::getLastMessageDesc(sessionId));
    saveSession(*session);

    const QString roommates = message->roommates();
    if (roommates.isEmpty())
        return true;
    const QString own = ownId();
    // A room the user has left (its own leave notice coming back is the
    // last message): the lists can only differ, and the details fetched
    // while the server is still taking the user out would put it back in.
    if (!session->hasUser(own))
        return true;
    QStringList members = session->members();
    std::sort(members.begin(), members.end());
    QStringList named = roommates.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!named.contains(own))
        named.append(own);
    // Compared as written: the same members in another order count as a
    // change too, which costs one reload of the room's details.
    if (members.join(QLatin1Char(',')) != named.join(QLatin1Char(',')))
        reloadRoomMembers(sessionId);
    return true;
}

void EventMessageReceiver::joinServiceRoom()
{
    if (DataContext::isServiceStaff())
        return;
    // The lookup asks the server on the pool and may register the room; the
    // room is joined back on this thread.
    getServiceSession([](const QString &roomId) {
        // Looked up again: the session may have left the context meanwhile.
        ChatSession *room = ChatSession::getSession(roomId);
        std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
        if (room && im)
            im->CreateSession(*room);
    });
}
