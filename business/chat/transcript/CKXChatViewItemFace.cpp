/*
 * Shows a message as a bare sticker picture. The constructor settles the path, the first
 * measureContent loads the picture and keeps it, and paintContent draws only what was kept, so
 * measuring has to come before painting. If the picture cannot be read, the item takes the size of
 * its path as text and paints nothing there.
 */
#include "business/chat/transcript/CKXChatViewItemFace.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/TextMessage.h"
#include "business/services/KXBusiUtils.h"
#include "ui/CKXChatView.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

constexpr int kStickerSide = 120;

} // namespace

// A text message, or any message whose text is a sticker code, gets its path from stickerPath();
// for the rest the body is used as the path unchanged.
CKXChatViewItemFace::CKXChatViewItemFace(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemTalk(message, data, parent)
    , m_loaded(false)
    , m_loadTried(false)
{
    m_itemType = ChatItem::FaceItem;
    if (!message)
        return;
    const QString text = static_cast<TextMessage *>(message)->text();
    // A text message keeps its code: the picture is found here, so what is
    // stored and forwarded is still the text the sender wrote.
    if (message->getType() == KXMessageType::Text || isStickerText(text))
        m_path = stickerPath(text);
    else
        m_path = message->getBody();
}

bool CKXChatViewItemFace::isStickerText(const QString &text)
{
    return KXBusiUtils::GetFaceChatIndex(text) != -1;
}

// The code "[abc]" becomes ":/Resources/msgpage/expression/abc.png". Brackets are removed wherever
// they stand, so a bare "abc" gives the same path.
QString CKXChatViewItemFace::stickerPath(const QString &code)
{
    QString name = code;
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QStringLiteral(":/Resources/msgpage/expression/%1.png").arg(name);
}

QSize CKXChatViewItemFace::measureContent(int)
{
    // The path never changes: a picture that cannot be read is not looked
    // for again at every layout.
    if (!m_loadTried) {
        m_loadTried = true;
        m_picture = ChatPictureCache::picture(QStringLiteral("sticker"), m_path, [](const QString &path) {
            const QImage image(path);
            // The proportions are kept: a 240 x 120 picture becomes 120 x 60, while the item still
            // measures 120 x 120 and draws it at the top left. A failed read is passed on as a
            // null image, which measureContent tests for.
            return image.isNull() ? image
                                  : image.scaled(kStickerSide, kStickerSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        });
        m_loaded = !m_picture.isNull();
    }
    if (m_loaded)
        return QSize(kStickerSide, kStickerSide);
    const QFontMetrics metrics(m_pChatView ? m_pChatView->getTextFont() : QFont());
    return QSize(metrics.horizontalAdvance(m_path), metrics.height());
}

// Left empty on purpose, so that nothing is drawn behind the sticker.
void CKXChatViewItemFace::paintBubble(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void CKXChatViewItemFace::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_picture.isNull())
        return;
    if (isSelected()) {
        painter->save();
        painter->setPen(Qt::DotLine);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_contentRect);
        painter->restore();
        // The tint is made from a copy; m_picture keeps its own colours for when the selection
        // ends.
        QImage tinted = m_picture.convertToFormat(QImage::Format_ARGB32);
        painter->drawImage(m_contentRect.topLeft(), selectedImage(tinted));
    } else {
        painter->drawImage(m_contentRect.topLeft(), m_picture);
    }
}

void CKXChatViewItemFace::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press on the sticker selects it and skips the base handler. setSelected() leaves the
    // selection of other items as it is.
    if (m_contentRect.contains(event->pos())) {
        setSelected(true);
        return;
    }
    CKXChatViewItemTalk::mousePressEvent(event);
}

QString CKXChatViewItemFace::getSelectedText()
{
    return QString();
}
