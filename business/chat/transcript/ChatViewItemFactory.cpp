/*
 * Turns a message into the transcript item that shows it, and a message time into its label.
 * createChatViewItem() settles notices itself; for other messages it builds the bubble data, label
 * included, and passes it to makeBubble(), which picks the class by message type.
 */
#include "business/chat/transcript/ChatViewItemFactory.h"

#include "business/chat/transcript/CKXChatViewItemAudio.h"
#include "business/chat/transcript/CKXChatViewItemCard.h"
#include "business/chat/transcript/CKXChatViewItemFace.h"
#include "business/chat/transcript/CKXChatViewItemFile.h"
#include "business/chat/transcript/CKXChatViewItemGoods.h"
#include "business/chat/transcript/CKXChatViewItemImg.h"
#include "business/chat/transcript/CKXChatViewItemInfo.h"
#include "business/chat/transcript/CKXChatViewItemInquiry.h"
#include "business/chat/transcript/CKXChatViewItemOrder.h"
#include "business/chat/transcript/CKXChatViewItemPack.h"
#include "business/chat/transcript/CKXChatViewItemQuote.h"
#include "business/chat/transcript/CKXChatViewItemText.h"
#include "business/chat/transcript/IChatViewTalkItemData.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/TextMessage.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"

namespace {

constexpr int kChatViewItemFactorySecondsDigits = 10;

// Without a platform, a context service or a current user, the message counts as someone else's.
bool isOwnMessage(const KXMessage *message)
{
    KXPlatform *platform = KXPlatform::instance();
    IContextService *context = platform ? platform->getContextService() : nullptr;
    KXUser *self = context ? context->GetMySelf() : nullptr;
    return self && message->getSenderId() == self->getID();
}

CKXChatViewItem *makeBubble(KXMessage *message, IChatViewTalkItemData *data)
{
    switch (message->getType()) {
    case KXMessageType::Text:
        // The cast is not checked at run time: a message of type Text must really be a
        // TextMessage.
        if (CKXChatViewItemFace::isStickerText(static_cast<TextMessage *>(message)->text()))
            return new CKXChatViewItemFace(message, data, nullptr);
        return new CKXChatViewItemText(message, data, nullptr);
    case KXMessageType::Emoticon: return new CKXChatViewItemFace(message, data, nullptr);
    case KXMessageType::Image: return new CKXChatViewItemImg(message, data, nullptr);
    case KXMessageType::File: return new CKXChatViewItemFile(message, data, nullptr);
    case KXMessageType::Audio: return new CKXChatViewItemAudio(message, data, nullptr);
    case KXMessageType::Inquiry: return new CKXChatViewItemInquiry(message, data, nullptr);
    case KXMessageType::Quote: return new CKXChatViewItemQuote(message, data, nullptr);
    case KXMessageType::Order: return new CKXChatViewItemOrder(message, data, nullptr);
    case KXMessageType::GoodsLink: return new CKXChatViewItemGoods(message, data, nullptr);
    case KXMessageType::Card: return new CKXChatViewItemCard(message, data, nullptr);
    case KXMessageType::Pack: return new CKXChatViewItemPack(message, data, nullptr);
    default: break;
    }
    // No bubble took the data, so it is freed here; a new case that returns without handing it on
    // must free it as well.
    delete data;
    return nullptr;
}

} // namespace

// For example, 1700000000123 is cut to 1700000000 seconds, 06:13 on 2023-11-15 in UTC+8. Seen that
// day the label is "06:13", a day later "昨天 06:13", and three days later "2023-11-15 06:13".
QString chatTimeLabel(quint64 msecsSinceEpoch, const QDateTime &nowUtc)
{
    // The first ten digits are the seconds of a present-day millisecond
    // time; a shorter number is read whole.
    const quint64 secs = QString::number(msecsSinceEpoch).left(kChatViewItemFactorySecondsDigits).toULongLong();
    const QDate today = BeiJingTime::today(nowUtc);
    // The label names a minute of China time seen from a day, and a
    // transcript labels thousands of messages, most of them in the minute of
    // the one before: formatting dates was a good part of opening one.
    struct Memo
    {
        // No real time reaches this minute, since secs has at most ten digits, so the first call
        // always formats.
        quint64 minute = ~quint64(0);
        QDate today;
        QString label;
    };
    thread_local Memo memo;
    const quint64 minute = secs / 60;
    // The day belongs to the key because the same minute reads differently after midnight: "23:59"
    // becomes "昨天 23:59".
    if (memo.minute == minute && memo.today == today)
        return memo.label;

    const QDateTime shown = BeiJingTime::fromMSecs(qint64(secs) * 1000);
    // Counts calendar days, not spans of 24 hours: a message from 23:59 is one day old a minute
    // later. A future date gives a negative number and keeps the plain time.
    const qint64 days = shown.date().daysTo(today);
    const QString time = shown.toString(QStringLiteral("HH:mm"));
    QString label = time;
    if (days == 1)
        label = QStringLiteral("昨天 ") + time;
    else if (days == 2)
        label = QStringLiteral("前天 ") + time;
    else if (days > 2)
        label = shown.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    memo = {minute, today, label};
    return label;
}

CKXChatViewItem *createChatViewItem(KXMessage *message)
{
    if (!message)
        return nullptr;
    if (message->getType() == KXMessageType::Notice) {
        // Serves only to read the text; the item below gets the caller's message, as this local
        // object ends with the block.
        NoticeMessage notice(*message);
        if (!message->getIsShow() || notice.text().isEmpty())
            return nullptr;
        return new CKXChatViewItemInfo(message, nullptr);
    }
    // Created only after the early returns above, so none of them has data to free.
    auto *data = new IChatViewTalkItemData(isOwnMessage(message), true, chatTimeLabel(message->getTime()));
    return makeBubble(message, data);
}
