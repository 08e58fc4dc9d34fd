/*
 * Each accepted event runs one fixed chain in on_message_event(): the notice is fetched from the
 * context, its "msg_map" parameter becomes a record, file() updates the session and the stores,
 * and then the record goes to listeners, the sound player, the acknowledgement and the push
 * handler. The notice and the record travel together, since the record keeps a pointer to the
 * notice in sourceMessage. file() relies on that pointer later, when a newer notice with the same
 * key arrives. Filing comes first, so whoever receives the record finds the session already
 * counted up.
 */
#include "business/hubs/PushMessageReceiver.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/PushMessageHandler.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/SoundPlayer.h"
#include "business/stores/DefaultPersistenceService.h"
#include "support/kx_base/GuiThreadCall.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPush, "kx.business.shell")

const QString kPushMessageReceiverBusiness = QStringLiteral("business");
// Names the extended parameter that carries a notice's fields; loading the record and replacing an
// older notice both go through it.
const QString kNoticeMap = QStringLiteral("msg_map");
constexpr int kSilentNoticeType = 400;

// Codes match exactly; an unknown or empty one gets the plain message sound. Without a player the
// call is silent.
void playSound(const QString &busiType)
{
    SoundPlayer *sounds = SoundPlayer::instance();
    if (!sounds)
        return;
    static const QStringList inquiry{QStringLiteral("INQ_S_001"), QStringLiteral("INQ_S_002"),
                                     QStringLiteral("INQ_S_003")};
    static const QStringList quote{QStringLiteral("QUO_P_001"), QStringLiteral("QUO_P_002")};
    static const QStringList order{QStringLiteral("ORD_S_003"), QStringLiteral("ORD_S_002")};
    if (inquiry.contains(busiType))
        sounds->playInquirySound();
    else if (quote.contains(busiType))
        sounds->playQuoteSound();
    else if (order.contains(busiType))
        sounds->playOrderSound();
    else
        sounds->playMessageSound();
}

// The unit's ID is read here, on the calling thread, and both strings are captured by value, so
// the pool task does not touch DataContext. The reply is not looked at: a failed acknowledgement
// is not repeated.
void acknowledge(const QString &seq)
{
    const QString buId = DataContext::getMyself().buID;
    runOnPool([seq, buId] {
        ApiResponse<void *> reply;
        ApiService::instance()->acknowledgeReceiptOfMsg(seq, buId, &reply);
    });
}

} // namespace

PushMessageReceiver *PushMessageReceiver::instance()
{
    static PushMessageReceiver receiver;
    return &receiver;
}

PushMessageReceiver::PushMessageReceiver()
{
    // Queued connections can carry a PushMessage argument only once its type is registered with
    // the meta-object system.
    qRegisterMetaType<PushMessage>("PushMessage");
}

void PushMessageReceiver::notifyPushMessage(PushMessage message)
{
    emit messageReceived(message);
}

void PushMessageReceiver::on_message_event(uint type, KXEventMessage event)
{
    if (type != KXPlatformEvent::NoticeAdded)
        return;
    KXMessage *notice = contextService()->GetNotifyMessage(event.getID());
    if (!notice) {
        qCWarning(lcPush).noquote() << "push notice not in the context:" << event.getID();
        return;
    }
    PushMessage record;
    record.loadMap(notice->getExtendParam(kNoticeMap, kPushMessageReceiverBusiness).toMap());
    record.sourceMessage = notice;
    // A type of 0 or below belongs to no session: such a notice is not counted or saved here, yet
    // it is still announced and handed to the handler.
    if (record.noticeType > 0)
        file(record, notice);

    notifyPushMessage(record);
    // Type 400 skips only the sound; being above 0, it is filed like the others.
    if (record.noticeType != kSilentNoticeType)
        playSound(record.busiType);
    if (record.seq.startsWith(QLatin1Char('C')))
        acknowledge(record.seq);
    PushMessageHandler::instance()->handle(record);
}

void PushMessageReceiver::file(PushMessage &record, KXMessage *notice)
{
    ChatSession *session = getPushSession(record.noticeType, true);
    if (!session)
        return;
    KXMessage *replaced = nullptr;
    // Notices without a key must not be compared, or each would replace another that has none.
    if (!record.distinct.isEmpty()) {
        for (const PushMessage &older : getPushMessages(record.noticeType)) {
            if (older.distinct != record.distinct || !older.sourceMessage)
                continue;
            // The new notice is already listed; it sorts first when its time
            // is not later than the older one's.
            if (older.sourceMessage == notice || older.sourceMessage->getID() == notice->getID())
                continue;
            // The new notice takes the older one's data with its own time.
            QVariantMap map = older.sourceMessage->getExtendParam(kNoticeMap, kPushMessageReceiverBusiness).toMap();
            map.insert(QStringLiteral("createTime"), record.createTime);
            // Map and session ID are set before SaveMessage(), so the notice handed to the store
            // already has both.
            notice->setExtendParam(kNoticeMap, map, kPushMessageReceiverBusiness);
            notice->setSessionId(session->getID());
            if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
                store->SaveMessage(*notice);
            // Removal waits until the session names the new notice as its last message and has
            // been saved. The break limits a replacement to the first match.
            replaced = older.sourceMessage;
            break;
        }
    }
    session->setInc(session->getInc() + 1);
    session->setLastMessage(notice);
    // The conversation row tells when the notice was made, as its cards do,
    // not when it reached this client.
    if (record.createTime.isValid())
        session->setLastTime(quint64(record.createTime.toMSecsSinceEpoch()));
    // The count is the notice conversation's badge at the next start too:
    // only opening the conversation lowers it.
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveSession(*session);
    if (!replaced)
        return;
    const QString olderId = replaced->getID();
    // removeMessage() is reached through this concrete store. With no store, or one of another
    // class, the cast gives null and only the context drops the older notice.
    if (auto *store = dynamic_cast<DefaultPersistenceService *>(KXPlatform::instance()->getDataPersistence()))
        store->removeMessage(olderId);
    // Else the context would keep offering the older notice beside the new
    // one until the next start.
    contextService()->OnDelNotifyMessage(replaced);
}
