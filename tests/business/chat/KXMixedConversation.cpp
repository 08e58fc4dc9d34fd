/*
 * Generates a repeatable conversation from a fixed table of message kinds and, separately, files
 * such a conversation in the context. mixedConversation() walks the table round and round, and
 * fills in ids, senders and times from the message's index, so equal arguments give equal
 * messages. It touches the disk for its two pictures but not the context; fileConversation() does
 * that part, and takes messages from any source.
 */
#include "tests/business/chat/KXMixedConversation.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ImageMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXSession.h"
#include "platform/facade/KXPlatform.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QVariantMap>

namespace KXMixedConversationLocal {

// In milliseconds. A fixed start instead of the current time keeps the times the same from run to
// run.
constexpr quint64 kFirstMs = 1765000000000ull;

// Fills the picture with one colour and draws a white ellipse 8 pixels inside the edge, 304 by 184
// for a 320 by 200 picture. The directory must exist, since save() does not create it.
QString writePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(8, 8, -8, -8));
    // The painter has to let go of the image before it is saved.
    painter.end();
    image.save(path);
    return path;
}

// One table row: the message type, the text, and the parameters to set on the content. What
// depends on the index or on a picture is added in mixedConversation().
struct Kind
{
    unsigned type;
    QString text;
    QVariantMap content;
};

// The table has 15 rows, and the number should stay odd. Message 0 shows the first row from a peer
// and message 15 shows it from the user, so 30 messages bring every row from both sides. With an
// even number, a row would stay on one side for good.
const QList<Kind> &kinds()
{
    static const QList<Kind> list = {
        {2, QStringLiteral("你好，刹车片还有货吗？"), {}},
        {2,
         QStringLiteral("Front brake pads for the 2019 sedan, 前轮刹车片 two sets; the rear discs (后刹车盘) "
                        "we ordered last week arrived with one scratched, please send a replacement with this "
                        "order and tell me the freight."),
         {}},
        {2, QStringLiteral("[好耶]"), {}},
        {4, QString(), {}},
        {5, QString(), {}},
        {6, QString(), {}},
        {7, QString(), {}},
        {8, QString(), {{QStringLiteral("linkTitle"), QStringLiteral("刹车片 询价")}}},
        {9, QString(), {{QStringLiteral("linkDesc"), QStringLiteral("¥ 1,280.00")}}},
        {10,
         QString(),
         {{QStringLiteral("isPay"), QStringLiteral("1")}, {QStringLiteral("linkDesc"), QStringLiteral("¥ 356.50")}}},
        {11, QString(), {{QStringLiteral("linkTitle"), QStringLiteral("原厂机油滤清器")}}},
        {12, QStringLiteral("张三加入了群聊"), {}},
        {13,
         QString(),
         {{QStringLiteral("buId"), QStringLiteral("300")},
          {QStringLiteral("name"), QStringLiteral("李四")},
          {QStringLiteral("businessName"), QStringLiteral("华东汽配")}}},
        {15,
         QString(),
         {{QStringLiteral("linkTitle"), QStringLiteral("群聊的聊天记录")},
          {QStringLiteral("linkDesc"), QStringLiteral("张三：你好\n李四：在的")}}},
        {2, QStringLiteral("好的"), {}},
    };
    return list;
}

} // namespace KXMixedConversationLocal

// Counts table rows, not distinct types: type 2 has four rows.
int mixedKindCount()
{
    return KXMixedConversationLocal::kinds().size();
}

// Both pictures are written, replacing earlier ones of the same name, even when count is 0.
// Conversations made with the same pictureDir share them, so the directory has to last as long as
// the messages are shown.
QList<KXMessage> mixedConversation(const QString &sessionId, int count, const QString &pictureDir)
{
    namespace L = KXMixedConversationLocal;
    const QString photo = L::writePicture(QDir(pictureDir).filePath(QStringLiteral("mixed_photo.png")),
                                          QSize(320, 200), QColor(0x3c, 0x8d, 0xbc));
    const QString sticker = L::writePicture(QDir(pictureDir).filePath(QStringLiteral("mixed_sticker.png")),
                                            QSize(96, 96), QColor(0xf3, 0x9c, 0x12));
    QList<KXMessage> messages;
    messages.reserve(count);
    const QList<L::Kind> &kinds = L::kinds();
    for (int i = 0; i < count; ++i) {
        const L::Kind &kind = kinds.at(i % kinds.size());
        KXMessage message;
        message.setID(QStringLiteral("mixed-%1").arg(i));
        message.setType(kind.type);
        message.setSessionId(sessionId);
        // Every other message is the user's own; with an odd number of
        // kinds, each kind comes from both sides.
        message.setSenderId(i % 2 == 1 ? QStringLiteral("100") : QStringLiteral("20%1").arg(i % 7));
        message.setTime(L::kFirstMs + quint64(i) * 1000);
        message.setSendStatus(KXMessage::Sent);
        // The content is set through chat, but it is message that gets appended, so this relies on
        // the two sharing their data.
        ChatMessage chat(message);
        chat.setText(kind.text);
        for (auto it = kind.content.cbegin(); it != kind.content.cend(); ++it)
            chat.setContentParam(it.key(), it.value());
        // An emoticon has its picture's path as the body and no content parameters.
        if (kind.type == 4)
            message.setBody(sticker);
        auto *file = static_cast<FileMessage *>(&chat);
        if (kind.type == 5) {
            auto *image = static_cast<ImageMessage *>(file);
            image->setLocalPath(photo);
            image->setPicWidth(320);
            image->setPicHeight(200);
            // A received picture knows its size: without it the transcript
            // asks the object store while it opens the conversation.
            image->setSize(int(QFileInfo(photo).size()));
            image->setFileState(FileMessage::FileLocal);
        } else if (kind.type == 6) {
            file->setName(QStringLiteral("报价单-%1.xlsx").arg(i));
            file->setExt(QStringLiteral("xlsx"));
            // The size differs from file to file: message 5, the first file, has 48218 bytes.
            file->setSize(48213 + i);
        } else if (kind.type == 7) {
            // Lengths run from 3 to 42 and then start over: message 6 gets 9, message 51 gets 14.
            file->setContentParam(QStringLiteral("audioLength"), QString::number(3 + i % 40));
        }
        messages.append(message);
    }
    return messages;
}

// The session is added before its messages so that they find it. They are filed under the session
// id they carry themselves, which should therefore equal sessionId.
void fileConversation(const QString &sessionId, const QList<KXMessage> &messages)
{
    IContextService *context = KXPlatform::instance()->getContextService();
    if (KXSession *old = context->GetSession(sessionId))
        context->OnDeleteSession(old);
    KXSession session;
    session.setID(sessionId);
    session.setType(KXSessionChat);
    context->OnAddSession(session);
    for (const KXMessage &message : messages)
        context->OnAddMessage(message, false);
}
