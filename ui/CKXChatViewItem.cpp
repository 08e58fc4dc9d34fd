#include "ui/CKXChatViewItem.h"

#include "ui/CKXChatView.h"
#include "ui/CKXChatViewNotify.h"
#include "ui/IChatViewItemData.h"
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace {

constexpr unsigned int kOpenEventId = 7;
constexpr unsigned int kToolTipEventId = 9;
constexpr int kDefaultMinLineHeight = 20;
constexpr int kSelectedTintDrop = 150;
constexpr ITEMTYPE kTextItemType = 1;
constexpr ITEMTYPE kImageItemType = 4;

} // namespace

CKXChatViewItem::CKXChatViewItem(const QString &msgId, IChatViewItemData *data, QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , m_bCanSelected(false)
    , m_bIsSelected(false)
    , m_bHasUnread(false)
    , m_hoverEventId(0)
    , m_pData(data)
    , m_pChatView(nullptr)
    , m_bSelected(false)
    , m_itemType(0)
    , m_strMsgId(msgId)
{
}

CKXChatViewItem::~CKXChatViewItem()
{
    delete m_pData;
}

void CKXChatViewItem::setPosition(double x, double y, double width, double height, double viewWidth)
{
    setRect(x, y, width, height);
}

QString CKXChatViewItem::getTime()
{
    return QString();
}

void CKXChatViewItem::setCanSelected(bool value)
{
    if (m_bCanSelected == value)
        return;
    m_bCanSelected = value;
    update();
}

void CKXChatViewItem::setIsSelected(bool value)
{
    if (m_bIsSelected == value)
        return;
    m_bIsSelected = value;
    update();
}

void CKXChatViewItem::setHasUnread(bool value)
{
    m_bHasUnread = value;
}

void CKXChatViewItem::copyToClipboard()
{
    const QString text = getSelectedText();
    if (text.isEmpty())
        return;
    if (m_itemType == kTextItemType) {
        QApplication::clipboard()->setText(text);
    } else if (m_itemType == kImageItemType) {
        const QImage image = ReadImage(text);
        if (!image.isNull())
            QApplication::clipboard()->setImage(image);
    }
}

QString CKXChatViewItem::getSelectedText()
{
    return QString();
}

bool CKXChatViewItem::isMore()
{
    return false;
}

QString &CKXChatViewItem::getMsgID()
{
    return m_strMsgId;
}

ITEMTYPE CKXChatViewItem::getItemType()
{
    return m_itemType;
}

CKXChatView *CKXChatViewItem::getChatView()
{
    return m_pChatView;
}

void CKXChatViewItem::setChatView(CKXChatView *view)
{
    m_pChatView = view;
}

void CKXChatViewItem::registerEvent(CKXChatViewItemEventDef &def)
{
    m_events.insert(def.id, def);
}

void CKXChatViewItem::cancelEvent(unsigned int id)
{
    m_events.remove(id);
}

QSize CKXChatViewItem::getTextMeasureSize(int maxWidth, QString &text)
{
    const QFont font = m_pChatView ? m_pChatView->getTextFont() : QFont();
    return getTextMeasureSize(maxWidth, text, font, kDefaultMinLineHeight);
}

QSize CKXChatViewItem::getTextMeasureSize(int maxWidth, QString &text, const QFont &font, int minLineHeight)
{
    const QFontMetrics metrics(font);
    const int lineHeight = qMax(metrics.height(), minLineHeight);
    int longest = -1;
    int lineWidth = 0;
    int total = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            total += lineHeight;
            longest = qMax(longest, lineWidth);
            lineWidth = 0;
            continue;
        }
        const int w = metrics.horizontalAdvance(ch);
        if (w > maxWidth)
            return QSize(maxWidth, total);
        lineWidth += w;
        if (lineWidth > maxWidth) {
            // The break goes before this character, which then opens the new
            // line: the next step reads the break and measures it again.
            text.insert(i, QLatin1Char('\r'));
            total += lineHeight;
            lineWidth = 0;
            longest = maxWidth;
            ++i;
            lineWidth = w;
        }
    }
    if (lineWidth > 0) {
        total += lineHeight;
        longest = qMax(longest, lineWidth);
    }
    return QSize(longest, qMax(total, minLineHeight));
}

QImage CKXChatViewItem::selectedImage(QImage &image)
{
    if (image.depth() != 32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(qMax(0, qRed(pixel) - kSelectedTintDrop), qMax(0, qGreen(pixel) - kSelectedTintDrop),
                            qMax(0, qBlue(pixel) - kSelectedTintDrop), qAlpha(pixel));
        }
    }
    return image.copy();
}

void CKXChatViewItem::selectedItem(bool value)
{
    if (m_bSelected == value)
        return;
    m_bSelected = value;
    update();
}

void CKXChatViewItem::unselect()
{
    m_bSelected = false;
    update();
}

void CKXChatViewItem::resend()
{
}

bool CKXChatViewItem::updateHover(const QPointF &pos, bool onMove)
{
    setToolTip(QString());
    bool found = false;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        const CKXChatViewItemEventDef &def = it.value();
        if (!def.enabled || !def.rect.contains(pos))
            continue;
        if (def.id == kToolTipEventId) {
            if (toolTip().isEmpty())
                setToolTip(m_strToolTip);
            continue;
        }
        found = true;
        if (m_hoverEventId == 0) {
            setCursor(Qt::PointingHandCursor);
            m_hoverEventId = int(def.id);
            update();
        }
        break;
    }
    if (onMove && !found && m_hoverEventId != 0) {
        setCursor(Qt::ArrowCursor);
        m_hoverEventId = 0;
        update();
    }
    return found;
}

void CKXChatViewItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverEnterEvent(event);
    updateHover(event->pos(), false);
}

void CKXChatViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverMoveEvent(event);
    updateHover(event->pos(), true);
}

void CKXChatViewItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    if (m_hoverEventId != 0) {
        setCursor(Qt::ArrowCursor);
        m_hoverEventId = 0;
        update();
    }
}

void CKXChatViewItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The standard handling is never called: the entry keeps the press, so a
    // click never selects it in the scene (only the view's rubber band does).
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        const CKXChatViewItemEventDef &def = it.value();
        if (def.id == kOpenEventId || !def.enabled || !def.rect.contains(event->pos()))
            continue;
        if (m_pChatView)
            m_pChatView->doItemNotify(int(def.id), this);
        return;
    }
}

void CKXChatViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
}
