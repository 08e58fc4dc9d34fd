/*
 * Shows a picture message and swaps the picture when a better file or a new transfer state turns
 * up. loadPicture() chooses the file and remembers path and state, so that both measuring and
 * painting can call it without reading again; painting asks the view for a new layout only if the
 * size changed. A release on the painted picture tells the view to open it, and copying looks up
 * the files afresh, in its own order of preference.
 */
#include "business/chat/transcript/CKXChatViewItemImg.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/ImageMessage.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr int kEmptySide = 32;
const QString kDownloadingPicture = QStringLiteral(":/trv/Resources/trv/file_downloading.png");
const QString kBrokenPicture = QStringLiteral(":/trv/Resources/trv/split_graph.png");

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

CKXChatViewItemImg::CKXChatViewItemImg(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemTalk(message, data, parent)
    , m_sourceState(-1)
{
    m_itemType = ChatItem::ImageItem;
}

// A new picture of the same size needs no new layout. The layout asked for here does not repeat
// itself, because loadPicture() returns false until path or state changes again.
void CKXChatViewItemImg::refreshImage()
{
    const QSize before = m_picture.size();
    if (loadPicture() && m_pChatView && m_picture.size() != before)
        m_pChatView->updateItems();
}

// Returns true when a picture was looked up anew, even if the result is a placeholder or null.
bool CKXChatViewItemImg::loadPicture()
{
    if (!m_message)
        return false;
    auto *image = static_cast<ImageMessage *>(m_message);
    const QString thumb = image->thumb1000LocalPath();
    // The thumbnail wins when it exists. Otherwise the original's path is used without a check,
    // and a missing file shows up as a failed read below.
    const QString path = fileExists(thumb) ? thumb : image->localPath();
    const int state = image->fileState();
    m_localPath = image->localPath();
    // Two reasons to keep the picture: this file is already shown, or it was tried in this same
    // state and a placeholder stands in for it. A file missing in state 1 shows the downloading
    // picture and is tried again once the state becomes 2 or the thumbnail appears.
    if (path == m_loadedPath || (path == m_sourcePath && state == m_sourceState))
        return false;
    m_sourcePath = path;
    m_sourceState = state;
    m_loadedPath = path;
    m_picture = ChatPictureCache::picture(QStringLiteral("fitted"), path, ReadScaleImage);
    // States 0, 1 and 2 switch to a placeholder. In another state m_loadedPath stays the file's
    // own path, which is then tried once more with ReadImage.
    if (m_picture.isNull()) {
        if (state == 1)
            m_loadedPath = kDownloadingPicture;
        else if (state == 0 || state == 2)
            m_loadedPath = kBrokenPicture;
        m_picture = ChatPictureCache::picture(QStringLiteral("read"), m_loadedPath, ReadImage);
    }
    return true;
}

QSize CKXChatViewItemImg::measureContent(int)
{
    // Measured with the picture it will paint: a size found only at the
    // first paint would re-stack the whole transcript from inside a paint.
    loadPicture();
    return m_picture.isNull() ? QSize(kEmptySide, kEmptySide) : m_picture.size();
}

void CKXChatViewItemImg::paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Pictures sit in the others' colours whoever sent them.
    if (m_pChatView)
        drawBubble(painter, m_pChatView->getBubbleOtherBorderColor(), m_pChatView->getBubbleOtherBkColor());
}

void CKXChatViewItemImg::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_message)
        return;
    refreshImage();
    const int margin = innerMargin();
    const QRectF pictureRect = m_contentRect.adjusted(margin, margin, -margin, -margin);
    painter->save();
    // Drawn at its own size from the top left, not scaled to the rectangle.
    if (!m_picture.isNull())
        painter->drawImage(pictureRect.topLeft(), m_picture);
    // Comes after the picture, as the selection colour is laid over it.
    if (isSelected() && m_pChatView)
        painter->fillRect(pictureRect, m_pChatView->getSelectedImageColor());
    painter->restore();
    addArea(ChatItem::ImageOpenEvent, pictureRect);
}

void CKXChatViewItemImg::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Needs the area that paintContent adds. The base handler runs afterwards whether or not the
    // release hit the picture.
    const auto area = m_events.constFind(ChatItem::ImageOpenEvent);
    if (area != m_events.constEnd() && area->enabled && area->rect.contains(event->pos()) && m_pChatView)
        m_pChatView->doItemNotify(ChatItem::ImageOpenEvent, this);
    CKXChatViewItemTalk::mouseReleaseEvent(event);
}

// Prefers the original, then the larger thumbnail, then the small one. If none exists, the
// clipboard gets no image or HTML.
void CKXChatViewItemImg::copyToClipboard()
{
    if (!m_message)
        return;
    auto *image = static_cast<ImageMessage *>(m_message);
    QString path = image->localPath();
    if (!fileExists(path))
        path = image->thumb1000LocalPath();
    if (!fileExists(path))
        path = image->thumbLocalPath();
    auto *mime = new QMimeData;
    if (fileExists(path)) {
        mime->setImageData(ReadImage(path));
        // The path holds a name a peer chose: escaped, so the HTML shows
        // exactly this file.
        mime->setHtml(QStringLiteral("<html><body><DIV><IMG src=\"file:///%1\"></DIV></body></html>")
                          .arg(path.toHtmlEscaped()));
    }
    // Set with or without a local file: the url "a/b.png" is copied as "OSS_OBJ:a/b.png".
    mime->setText(QStringLiteral("OSS_OBJ:") + image->url());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

QString CKXChatViewItemImg::getSelectedText()
{
    if (!isSelected())
        return QString();
    // m_localPath is filled by loadPicture(), but whether the file exists is checked now. Without
    // the original, the path of the picture on show is returned, which may be a placeholder's.
    return fileExists(m_localPath) ? m_localPath : m_loadedPath;
}
