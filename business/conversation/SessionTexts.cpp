/*
 * Words messages as one line of text and builds notices that are either filed in the context or
 * sent through the IM account. Descriptions by session id look the session up and then rely on
 * getMessageDesc() or the time helpers for the wording. Notices start from makeNotice(), which
 * fills id, room, sender and time; the public methods add text and links and choose the way out.
 * No state is kept between calls.
 */
#include "business/conversation/SessionTexts.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PushMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"

namespace SessionTextsLocal {

// From a copy, which may be taken on any thread.
QString ownId()
{
    return contextService()->MySelfCopy().getID();
}

// The id begins with the own user's id even when senderId is somebody else, as for a link notice;
// the guid after the underscore keeps two notices apart. The time is the moment of this call, not
// one taken from a push.
NoticeMessage makeNotice(const QString &sessionId, const QString &senderId)
{
    NoticeMessage notice;
    notice.setID(ownId() + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSessionId(sessionId);
    notice.setSenderId(senderId);
    notice.setTime(KXUtils::getCurrentTimestamp());
    return notice;
}

NoticeMessage ownNotice(const QString &text, NoticeMessage::DisplayType type, const QString &sessionId)
{
    NoticeMessage notice = makeNotice(sessionId, ownId());
    notice.setSubtype(type);
    notice.setText(text);
    return notice;
}

} // namespace SessionTextsLocal

// The result is prefix plus body: an own message of type 5 reads "我：[图片]", while one from another
// member starts with 【新消息】 and the sender's nick. A null message gives an empty string, which
// getLastMessageDesc() relies on.
QString SessionTexts::getMessageDesc(ChatMessage *message, const QString &ownId)
{
    if (!message)
        return QString();
    const QString prefix = message->getSenderId() == ownId
        ? QStringLiteral("我：")
        : QStringLiteral("【新消息】") + message->senderNick() + QStringLiteral("：");
    QString body;
    switch (message->getType()) {
    case 2: body = message->getParam(QStringLiteral("text")).toString(); break;
    case 4: body = QStringLiteral("[表情]"); break;
    case 5: body = QStringLiteral("[图片]"); break;
    case 6: body = QStringLiteral("[文件]"); break;
    case 7: body = QStringLiteral("[语音]"); break;
    case 8: body = QStringLiteral("[询价单]"); break;
    case 9: body = QStringLiteral("[报价单]"); break;
    case 10: body = QStringLiteral("[订单]"); break;
    case 11: body = QStringLiteral("[商品]"); break;
    // Returns at once, so a notice carries neither "我：" nor a sender's nick.
    case 12: return QStringLiteral("[提示] ") + message->getParam(QStringLiteral("text")).toString();
    case 13: body = QStringLiteral("[名片]"); break;
    case 14: body = QStringLiteral("[代付]"); break;
    case 15: body = QLatin1Char('[') + message->linkTitle() + QLatin1Char(']'); break;
    // A type without a case leaves body empty, and the line then ends after the prefix.
    default: break;
    }
    return prefix + body;
}

QString SessionTexts::getLastMessageDesc(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return QString();
    // A session without messages passes null through the cast, and getMessageDesc() answers it
    // with an empty text.
    return getMessageDesc(static_cast<ChatMessage *>(session->getLastMessage()), SessionTextsLocal::ownId());
}

QString SessionTexts::getLastTimeDesc(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session || session->getLastTime() == 0)
        return QString();
    return KXBusiUtils::getTimeDesc(KXBusiUtils::fromTenDigits(session->getLastTime()));
}

void SessionTexts::addNormalNotice(const QString &text, NoticeMessage::DisplayType type, const QString &sessionId)
{
    if (!ChatSession::getSession(sessionId))
        return;
    contextService()->OnAddMessage(SessionTextsLocal::ownNotice(text, type, sessionId), true);
}

// The sender is the push's "buId", not the own user as in the other notices. A push without
// "roomId" yields an empty id for the look-up.
void SessionTexts::addLinkNotice(PushMessage &push, const QString &linkText, const QString &businessType)
{
    const QString room = push.params.value(QStringLiteral("roomId")).toString();
    if (!ChatSession::getSession(room))
        return;
    const QString sender = push.params.value(QStringLiteral("buId")).toString();
    NoticeMessage notice = SessionTextsLocal::makeNotice(room, sender);
    notice.setSubtype(NoticeMessage::All);
    notice.setText(push.content);
    notice.setLinkText(linkText);
    notice.setBusinessType(businessType);
    contextService()->OnAddMessage(notice, true);
}

// Hands the notice to the IM account only; unlike addNormalNotice() it files nothing in the
// context itself. Without an account the notice is dropped and the caller is not told. type is
// only read, but as a non-const reference it needs a variable from the caller.
void SessionTexts::sendNormalNotice(const QString &text, NoticeMessage::DisplayType &type, const QString &sessionId)
{
    if (!ChatSession::getSession(sessionId))
        return;
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(sessionId, SessionTextsLocal::ownNotice(text, type, sessionId));
}
