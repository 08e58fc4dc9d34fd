/*
 * Draws a file message with its name and size above a footer of transfer state and links. Name and
 * size text are fixed when the item is built, while state and progress are read from the message
 * at each paint. Painting also drives the send time-out: followUpload() learns there that an
 * upload has ended, so the time-out begins at a paint and not at the end of the transfer itself.
 */
#include "business/chat/transcript/CKXChatViewItemFile.h"

#include "business/chat/transcript/ChatSendTimeouts.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/FileMessage.h"
#include "business/services/KXBusiUtils.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Shared by icon and name: with an icon 40 wide, the name is elided to 224 - 40 = 184 pixels.
constexpr int kNameRoom = 224;
constexpr int kFileLineHeight = 23;

bool showsProgress(int state)
{
    return state == FileMessage::FileDownloading || state == FileMessage::FileUploading;
}

} // namespace

// m_stateTexts is indexed by the number fileState() returns, so the order of its entries must not
// change. The empty entries, 2 and 5, are states that show no label.
CKXChatViewItemFile::CKXChatViewItemFile(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
    , m_icon(loadIcon(QStringLiteral(":/trv/Resources/trv/file.PNG")))
    , m_stateTexts{QStringLiteral("下载"), QStringLiteral("正在下载"), QString(),
                   QStringLiteral("发送失败"), QStringLiteral("发送中"), QString()}
    , m_openText(QStringLiteral("查看"))
    , m_saveText(QStringLiteral("另存为"))
{
    m_itemType = ChatItem::FileItem;
    if (!message)
        return;
    auto *file = static_cast<FileMessage *>(message);
    m_localPath = file->localPath();
    m_name = file->name();
    // Taken before measureContent elides m_name; from then on the tooltip is where the full name
    // is kept.
    m_strToolTip = m_name;
    m_sizeText = QStringLiteral("大小:") + KXBusiUtils::getFileSizeStr(file->size());
}

QColor CKXChatViewItemFile::getHeaderBkColor()
{
    return m_pChatView ? m_pChatView->getFileBkColor() : QColor();
}

QColor CKXChatViewItemFile::getHeaderBorderColor()
{
    return m_pChatView ? m_pChatView->getFileBorderColor() : QColor();
}

QString CKXChatViewItemFile::getSelectedText()
{
    return QString();
}

QSize CKXChatViewItemFile::measureContent(int maxWidth)
{
    // The shortened name replaces m_name, so shownName() returns what is painted.
    if (m_pChatView)
        m_name = GetElidedText(m_name, m_pChatView->getFileFont(), kNameRoom - m_icon.width());
    return CKXChatViewItemObject::measureContent(maxWidth);
}

QString CKXChatViewItemFile::stateText() const
{
    if (!m_message)
        return QString();
    const auto *file = static_cast<const FileMessage *>(m_message);
    const int state = file->fileState();
    // A state outside the table gives an empty text; paintContent makes the same check before it
    // looks up its label.
    if (state < 0 || state >= m_stateTexts.size())
        return QString();
    QString text = m_stateTexts.at(state);
    // An upload at 40 gives its label followed by " 40%".
    if (showsProgress(state))
        text += QStringLiteral(" %1%").arg(file->fileProgress());
    return text;
}

// Called at every paint, so m_uploadTimed has to keep the time-out from starting again. A running
// upload clears the flag, which gives a repeated upload a time-out of its own. An item built for
// an own message that is already uploaded but still sending also gets one, as the flag starts out
// false.
void CKXChatViewItemFile::followUpload(int state)
{
    if (state == FileMessage::FileUploading) {
        m_uploadTimed = false;
        return;
    }
    if (state != FileMessage::FileUploaded || m_uploadTimed || !isMine())
        return;
    // Set before the send status is checked: a message already past sending at this paint is not
    // looked at again until another upload runs.
    m_uploadTimed = true;
    if (sendStatus() == int(KXMessage::Sending))
        ChatSendTimeouts::instance().start(this);
}

void CKXChatViewItemFile::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView || !m_message)
        return;
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const double w = m_contentRect.width();
    const int iw = m_icon.width();
    const int ih = m_icon.height();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    painter->drawImage(QRectF(x + 6, y + 6, iw, ih), m_icon);
    painter->setPen(m_pChatView->getFileTextColor());
    painter->setFont(m_pChatView->getFileFont());
    const QRectF nameRect(x + 6 + iw + 10, y + 6, w - iw - 10, kFileLineHeight);
    painter->drawText(nameRect, flags, m_name);
    painter->drawText(nameRect.translated(0, kFileLineHeight), flags, m_sizeText);

    const double footer = y + 58;
    const auto *file = static_cast<const FileMessage *>(m_message);
    const int state = file->fileState();
    followUpload(state);
    const QString label = state >= 0 && state < m_stateTexts.size() ? m_stateTexts.at(state) : QString();
    // The width is measured in the hover font even when the normal one is drawn, so the clickable
    // rectangle does not change size as the mouse enters and leaves.
    const QFontMetrics hover(m_pChatView->getAttributeHoverFont());
    const QRectF stateRect(x + 6, footer, hover.horizontalAdvance(label), m_footerHeight);
    painter->setPen(m_pChatView->getFileAttributeColor());
    painter->setFont(m_hoverEventId == ChatItem::FileStateEvent ? m_pChatView->getAttributeHoverFont()
                                                                : m_pChatView->getAttributeFont());
    painter->drawText(stateRect, flags, label);
    // The percentage is drawn to the right of the label and lies outside the state's clickable
    // area, which covers the label only.
    if (showsProgress(state)) {
        const QString progress = QStringLiteral(" %1%").arg(file->fileProgress());
        painter->drawText(QRectF(stateRect.right(), footer, painter->fontMetrics().horizontalAdvance(progress),
                                 m_footerHeight),
                          flags, progress);
    }
    painter->restore();
    addArea(ChatItem::FileStateEvent, stateRect);
    // The links are laid out from the right: this one ends 6 pixels before the edge, and its left
    // side less 4 is where the save link ends, whatever the width of the text.
    const QRectF openRect = drawLink(painter, m_openText, x + w - 6, footer, m_footerHeight, ChatItem::FileOpenEvent);
    drawLink(painter, m_saveText, openRect.left() - 4, footer, m_footerHeight, ChatItem::SaveAsEvent);
    addArea(ChatItem::ToolTipEvent, nameRect);
}
