/*
 * Lays out and paints a notice as wrapped grey-box text with clickable parts. The constructor
 * copies the text and picks the link id; calcSize then wraps text and link together and keeps the
 * wrapped text and the line height, which paint reads. So calcSize has to run before paint, and
 * again when the view's fonts or width change. Each paint rebuilds m_linkRects, and
 * mousePressEvent tests the pointer against those rectangles before it notifies the view.
 */
#include "business/chat/transcript/CKXChatViewItemInfo.h"

#include "business/chat/transcript/ChatRoundedRect.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/NoticeMessage.h"
#include "ui/CKXChatView.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

constexpr int kMinLineHeight = 20;

} // namespace

CKXChatViewItemInfo::CKXChatViewItemInfo(KXMessage *message, QGraphicsItem *parent)
    : CKXChatViewItemNotice(message ? message->getID() : QString(), nullptr, parent)
    , m_more(false)
    , m_linkId(ChatItem::DetailEvent)
    , m_message(message)
    , m_linkArmed(false)
{
    m_itemType = ChatItem::InfoItem;
    if (!message)
        return;
    // The cast is unchecked, so the caller must pass a NoticeMessage or null. With null the text
    // stays empty and the link id stays DetailEvent.
    auto *notice = static_cast<NoticeMessage *>(message);
    m_text = notice->text();
    // Breaks of the message itself are dropped, so the breaks paint finds later are the ones put
    // in by measuring.
    m_text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    m_linkId = linkIdFor(notice->businessType());
}

// The comparison is exact and case-sensitive: "muc_directJoin" matches with its capital J, while
// "muc_directjoin" would fall through to DetailEvent.
int CKXChatViewItemInfo::linkIdFor(const QString &businessType)
{
    if (businessType == QLatin1String("muc_applyjoin"))
        return ChatItem::ApplyJoinEvent;
    if (businessType == QLatin1String("muc_agreejoin"))
        return ChatItem::AgreeJoinEvent;
    if (businessType == QLatin1String("muc_directJoin"))
        return ChatItem::DirectJoinEvent;
    if (businessType == QLatin1String("stickRoom"))
        return ChatItem::StickRoomEvent;
    return ChatItem::DetailEvent;
}

bool CKXChatViewItemInfo::isMore()
{
    return m_more;
}

QString CKXChatViewItemInfo::getLinkText() const
{
    return m_message ? static_cast<ChatMessage *>(m_message)->linkText() : QString();
}

QString CKXChatViewItemInfo::getHighlightText() const
{
    if (!m_message)
        return QString();
    auto *chat = static_cast<ChatMessage *>(m_message);
    // A removal notice shows its number as plain text: with an empty highlight drawNoticeLine
    // draws no link inside the line.
    if (chat->businessType() == QLatin1String("muc_removemember"))
        return QString();
    return chat->linkNo();
}

QSize CKXChatViewItemInfo::calcSize(const QSize &layoutSize)
{
    // A layout 400 px wide gives the text at most 372 px; the 8 px of padding added below bring
    // the box to 380.
    const int maxWidth = layoutSize.width() - 28;
    QString link = getLinkText();
    if (!link.isEmpty())
        link.prepend(QLatin1Char(' '));
    // The link is measured with the text, so the box has room for it behind the last line.
    QString full = m_text + link;
    const QFont infoFont = m_pChatView ? m_pChatView->getInfoFont() : QFont();
    const QSize size = getTextMeasureSize(maxWidth, full, infoFont, kMinLineHeight);
    // Measuring has put line breaks into full. Cutting the link's length, its leading space
    // included, off the end leaves the wrapped notice text alone, since paint draws the link
    // separately.
    m_wrappedText = full.left(full.size() - link.size());
    const QFont textFont = m_pChatView ? m_pChatView->getTextFont() : QFont();
    m_lineHeight = qMax(QFontMetrics(textFont).height(), kMinLineHeight);
    // The extra size is what later steps take away again. A text of 100 x 40 returns 108 x 54;
    // setPosition takes 10 off the height, and paint insets the box by 4 px at the sides and 2 px
    // at top and bottom, which leaves 100 x 40.
    return QSize(size.width() + 8, size.height() + 14);
}

void CKXChatViewItemInfo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const QRectF textRect = m_contentRect.adjusted(4, 2, -4, -2);
    // drawLink appends to this list, so without the reset areas of earlier paints would stay
    // clickable.
    m_linkRects.clear();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_pChatView->getInfoNormalBkColor());
    ChatRoundedRect::draw(painter, m_contentRect, 2);
    painter->restore();

    const QString link = getLinkText();
    const QFontMetrics info(m_pChatView->getInfoFont());
    double y = textRect.top();
    QString run;
    for (const QChar ch : qAsConst(m_wrappedText)) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            drawNoticeLine(painter, run, textRect.left(), y);
            y += m_lineHeight;
            run.clear();
            continue;
        }
        run += ch;
    }
    // The last line has no break behind it and is drawn here. The added space matches the one
    // calcSize measured in front of the link. If the text ended in a break, run is empty and the
    // link starts at the left edge.
    if (!run.isEmpty()) {
        if (!link.isEmpty())
            run += QLatin1Char(' ');
        drawNoticeLine(painter, run, textRect.left(), y);
    }
    drawLink(painter, link, textRect.left() + info.horizontalAdvance(run), y, false);
}

double CKXChatViewItemInfo::drawNoticeLine(QPainter *painter, const QString &line, double x, double y)
{
    const QFontMetrics info(m_pChatView->getInfoFont());
    const double width = info.horizontalAdvance(line);
    painter->save();
    painter->setFont(m_pChatView->getInfoFont());
    painter->setPen(m_pChatView->getInfoNormalColor());
    painter->drawText(QRectF(x, y, width, m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      line);
    painter->restore();
    const QString highlight = getHighlightText();
    // Only the first occurrence in a line becomes a link. It is painted over the plain text, at
    // the width of the characters before it.
    const int at = highlight.isEmpty() ? -1 : line.indexOf(highlight, 0, Qt::CaseSensitive);
    if (at >= 0)
        drawLink(painter, highlight, x + info.horizontalAdvance(line.left(at)), y, true);
    return width;
}

void CKXChatViewItemInfo::drawLink(QPainter *painter, const QString &text, double x, double y, bool hoverStyle)
{
    if (text.isEmpty())
        return;
    const QRectF linkRect(x, y, QFontMetrics(m_pChatView->getInfoFont()).horizontalAdvance(text), m_lineHeight);
    painter->save();
    painter->setFont(hoverStyle || m_hoverEventId == m_linkId ? m_pChatView->getDetailHoverFont()
                                                              : m_pChatView->getDetailFont());
    painter->setPen(m_pChatView->getDetailColor());
    painter->drawText(linkRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
    // An area the view removed stays removed: a handled request must not
    // react again when the line is painted anew.
    if (m_linkArmed && !m_events.contains(unsigned(m_linkId)))
        return;
    m_linkRects.append(linkRect);
    CKXChatViewItemEventDef def;
    def.id = unsigned(m_linkId);
    def.rect = linkRect;
    def.enabled = true;
    registerEvent(def);
    m_linkArmed = true;
}

void CKXChatViewItemInfo::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const auto area = m_events.constFind(unsigned(m_linkId));
    if (area != m_events.constEnd() && area->enabled && m_pChatView) {
        for (const QRectF &linkRect : qAsConst(m_linkRects)) {
            if (linkRect.contains(event->pos())) {
                // The item is left right after the notification, and the base class does not see a
                // press that hit a link.
                m_pChatView->doItemNotify(m_linkId, this);
                return;
            }
        }
    }
    CKXChatViewItemNotice::mousePressEvent(event);
}
