/*
 * Turns a click on a message card into a page script and, where due, a read receipt.
 * onChatItemNotify() picks out the notifications that open a link and finds the message;
 * openMessageLink() builds the script with messageLinkScript() and posts it as a UI event through
 * the event receiver. Only after that does messageLinkNeedsReceipt() decide whether a receipt goes
 * to the room. Script building and the receipt check change nothing, so they can be called on
 * their own.
 */
#include "business/hubs/MessageLinks.h"

#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ReadMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "support/browser/KXScript.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace {

const QString kNoticeInquiry = QStringLiteral("noticeInquiry");

QString paramText(const ChatMessage &message, const QString &key)
{
    return message.getParam(key).toString();
}

// The link id serves twice, as goods id and as tab key. The goods go to the page as an object,
// whereas openBusiness gets its request as a string.
QString goodsScript(const ChatMessage &message)
{
    const QJsonObject goods{{QStringLiteral("organid"), message.linkOrganId()},
                            {QStringLiteral("goodsid"), message.linkId()},
                            {QStringLiteral("price"), message.linkPrice()},
                            {QStringLiteral("tabKey"), message.linkId()},
                            {QStringLiteral("type"), QStringLiteral("1")}};
    return KXScript::call(QStringLiteral("window.jsBundle.openPhpUrl"), {QStringLiteral("gor_detail"), goods});
}

QString ownUserId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

} // namespace

// Goods links take their own page call; the other types share one request whose "type" and serial
// key depend on the message. A type without a case still yields a script, with an empty "type" and
// only the common parameters.
QString messageLinkScript(const ChatMessage &message, bool zibUser)
{
    if (message.getType() == KXMessageType::GoodsLink)
        return goodsScript(message);

    const QString linkId = message.linkId();
    QString kind;
    QVariantMap param;
    QVariantMap request;
    switch (message.getType()) {
    case KXMessageType::Inquiry:
        kind = QStringLiteral("inq");
        param.insert(QStringLiteral("inqUniqSN"), linkId);
        request.insert(QStringLiteral("isParts"), paramText(message, QStringLiteral("isParts")));
        break;
    case KXMessageType::Quote:
        kind = QStringLiteral("quo");
        param.insert(QStringLiteral("quoUniqSN"), linkId);
        break;
    case KXMessageType::Order:
        kind = QStringLiteral("order");
        param.insert(QStringLiteral("orderuniqsn"), linkId);
        break;
    case KXMessageType::Notice:
        // Such a notice names its inquiry in linkNo(), so inqUniqSN comes from there, while
        // "uniqSn" below still carries linkId(). Other notices keep kind empty.
        if (message.businessType() == kNoticeInquiry) {
            kind = QStringLiteral("inq");
            param.insert(QStringLiteral("inqUniqSN"), message.linkNo());
        }
        break;
    default:
        break;
    }
    param.insert(QStringLiteral("from"), QStringLiteral("chat"));
    param.insert(QStringLiteral("isZIBUser"), zibUser ? QStringLiteral("1") : QStringLiteral("0"));
    param.insert(QStringLiteral("proSaleID"), paramText(message, QStringLiteral("proSaleID")));

    request.insert(QStringLiteral("type"), kind);
    request.insert(QStringLiteral("channel"), QStringLiteral("tev"));
    request.insert(QStringLiteral("roomId"), message.getSessionId());
    request.insert(QStringLiteral("uniqSn"), linkId);
    // The map is copied into the request here, so param has to be complete before this line; later
    // inserts would not reach the page.
    request.insert(QStringLiteral("param"), param);
    const QByteArray json = QJsonDocument::fromVariant(request).toJson(QJsonDocument::Compact);
    // The page gets the request text as one string argument.
    return KXScript::call(QStringLiteral("window.jsBundle.openBusiness"), {QString::fromUtf8(json)});
}

// True only for another user's message of this very session that lists ownId among its roommates
// and not yet among its readers. Notices and goods links are ruled out whatever their lists say.
bool messageLinkNeedsReceipt(const ChatSession *session, KXMessage *message, const QString &ownId)
{
    if (!session || !message || message->getType() == KXMessageType::Notice
        || message->getType() == KXMessageType::GoodsLink)
        return false;
    if (session->getID() != message->getSessionId() || message->getSenderId() == ownId)
        return false;
    return containsRoommate(message, ownId) && !containsReadmate(message, ownId);
}

// The link opens even with a null session or when no receipt is due; these cases only end the
// method after the event has gone out.
void openMessageLink(ChatSession *session, KXMessage *message)
{
    if (!message)
        return;
    const ChatMessage view(*message);
    KXEventMessage event;
    event.setInfoString(messageLinkScript(view, DataContext::isZibUser()));
    // Emitted at once on the calling thread, so directly connected listeners have run before the
    // receipt is considered.
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, event);

    if (!messageLinkNeedsReceipt(session, message, ownUserId()))
        return;
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (!im)
        return;
    // The receipt has a fresh id of its own and points to the message it confirms through the
    // message key; room and session id are both the message's session.
    ReadMessage receipt;
    receipt.setID(KXUtils::createObjGuid());
    receipt.setRoomId(message->getSessionId());
    receipt.setMsgKey(message->getID());
    receipt.setSessionId(message->getSessionId());
    im->SendIMMessage(message->getSessionId(), receipt);
}

// Pressing the card and choosing the view action do the same; other notifications are ignored. An
// id the session does not know may come back as null, which openMessageLink() accepts.
void onChatItemNotify(int notifyId, ChatSession *session, const QString &messageId)
{
    if (!session || (notifyId != ChatItemCardPressed && notifyId != ChatItemViewAction))
        return;
    openMessageLink(session, session->getMessage(messageId));
}
