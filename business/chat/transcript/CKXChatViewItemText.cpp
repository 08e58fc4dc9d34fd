/*
 * Shows a text message and lets the user select characters in it. Measuring turns the message text
 * into a display text with its line ends in place, and drawing, hit testing and selection all
 * count characters in that display text. Painting sets the text rectangle that hit testing reads,
 * so a hit test needs an earlier paint. The mouse handlers store the two ends of the selection,
 * and the next paint highlights what lies between them.
 */
#include "business/chat/transcript/CKXChatViewItemText.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/TextMessage.h"
#include "ui/CKXChatView.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

constexpr int kKXChatViewItemTextMinLineHeight = 20;

} // namespace

CKXChatViewItemText::CKXChatViewItemText(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemTalk(message, data, parent)
    , m_selectStart(-1)
    , m_selectEnd(-1)
    , m_lineHeight(kKXChatViewItemTextMinLineHeight)
    , m_selecting(false)
{
    m_itemType = ChatItem::TextItem;
    if (message) {
        // The cast is unchecked, so the message passed in has to be a TextMessage. The Unicode
        // line separator becomes a line feed, the line end the rest of the class works with.
        m_text = static_cast<TextMessage *>(message)->text();
        m_text.replace(QChar(0x2028), QLatin1Char('\n'));
    }
    m_displayText = m_text;
}

QSize CKXChatViewItemText::measureContent(int maxWidth)
{
    // Starts from the message text each time, so line ends put in for an earlier width do not pile
    // up.
    m_displayText = m_text;
    m_displayText.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QSize size = getTextMeasureSize(maxWidth, m_displayText);
    // hitTestChar() splits at line feeds only, while drawTextRange() breaks at both characters;
    // turning one into the other makes both see the same lines.
    m_displayText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFont font = m_pChatView ? m_pChatView->getTextFont() : QFont();
    // A font 17 high still gets lines of 20, one 24 high gets 24. Drawing and hit testing both use
    // this value and would drift apart otherwise.
    m_lineHeight = qMax(QFontMetrics(font).height(), kKXChatViewItemTextMinLineHeight);
    return size;
}

// Rejects the -1 of a missed hit and also an index left over from a longer display text, as a new
// measuring can change the length under an existing selection.
bool CKXChatViewItemText::validRange() const
{
    return m_selectStart >= 0 && m_selectEnd >= 0 && m_selectStart < m_displayText.size()
           && m_selectEnd < m_displayText.size();
}

void CKXChatViewItemText::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const int margin = innerMargin();
    const int mode = viewMode();
    QColor color;
    if (mode == 0)
        color = isMine() ? m_pChatView->getTextSelfColor() : m_pChatView->getTextOtherColor();
    else if (mode == 1)
        color = isMine() ? m_pChatView->getTextHistorySelfColor() : m_pChatView->getTextHistoryOtherColor();
    else
        color = painter->pen().color();
    // Takes off the margin that calcSize() added around the measured content.
    m_textRect = m_contentRect.adjusted(margin, margin, -margin, -margin);

    painter->save();
    painter->setFont(m_pChatView->getTextFont());
    auto normal = [&] {
        painter->setPen(color);
        painter->setBackgroundMode(Qt::TransparentMode);
    };
    auto selected = [&] {
        painter->setPen(m_pChatView->getSelectedTextColor());
        painter->setBackground(m_pChatView->getSelectedBkColor());
        painter->setBackgroundMode(Qt::OpaqueMode);
    };
    QPointF pen = m_textRect.topLeft();
    const int count = m_displayText.size();
    if (m_bSelected && validRange()) {
        // Dragging backwards puts the end before the start. With ends 3 and 5 in 10 characters,
        // the ranges drawn are 0 to 2, 3 to 5 and 6 to 9; the pen position passes from one to the
        // next, so their order matters.
        const int s = qMin(m_selectStart, m_selectEnd);
        const int e = qMax(m_selectStart, m_selectEnd);
        normal();
        drawTextRange(painter, 0, s, pen);
        selected();
        drawTextRange(painter, s, e + 1, pen);
        normal();
        drawTextRange(painter, e + 1, count, pen);
    } else {
        // Without a character selection, an item selected in the scene is highlighted as a whole.
        if (!m_bSelected && isSelected())
            selected();
        else
            normal();
        drawTextRange(painter, 0, count, pen);
    }
    painter->restore();
}

// Collects characters into runs and draws each run in one go, using the font already set on the
// painter. An empty line draws nothing but still moves the pen down.
void CKXChatViewItemText::drawTextRange(QPainter *painter, int from, int to, QPointF &pen)
{
    const QFontMetrics metrics(painter->font());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    QString run;
    auto drawRun = [&] {
        if (run.isEmpty())
            return 0;
        const int width = metrics.horizontalAdvance(run);
        painter->drawText(QRectF(pen.x(), pen.y(), width, m_lineHeight), flags, run);
        return width;
    };
    for (int i = from; i < to && i < m_displayText.size(); ++i) {
        const QChar ch = m_displayText.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            drawRun();
            pen = QPointF(m_textRect.left(), pen.y() + m_lineHeight);
            run.clear();
            continue;
        }
        run += ch;
    }
    // The last run has no line end, so the pen moves right by its width and the next range
    // continues on the same line.
    pen.rx() += drawRun();
}

int CKXChatViewItemText::hitTestChar(const QPointF &point)
{
    if (!m_contentRect.contains(point))
        return -1;
    // A point in the margin is pulled just inside the text rectangle, so that it hits the nearest
    // character.
    QPointF p = point;
    if (p.x() < m_textRect.left())
        p.setX(m_textRect.left() + 1);
    else if (p.x() > m_textRect.right())
        p.setX(m_textRect.right() - 1);
    if (p.y() < m_textRect.top())
        p.setY(m_textRect.top() + 1);
    else if (p.y() > m_textRect.bottom())
        p.setY(m_textRect.bottom() - 1);

    const int dy = int(p.y() - m_textRect.top());
    const int line = (dy + m_lineHeight - 1) / m_lineHeight - 1;
    const QStringList lines = m_displayText.split(QLatin1Char('\n'));
    if (line < 0 || line >= lines.size())
        return -1;
    const QString &text = lines.at(line);
    const QFontMetrics metrics(m_pChatView ? m_pChatView->getTextFont() : QFont());
    double d = p.x() - m_textRect.left();
    // A point beyond the end of the line keeps this index, its last character. Otherwise the
    // widths are used up from the left: with characters 8 wide, a distance of 10 leaves 2, then
    // -6, and hits index 1.
    int index = text.size() - 1;
    for (int i = 0; i < text.size(); ++i) {
        d -= metrics.horizontalAdvance(text.at(i));
        if (d < 1) {
            index = i;
            break;
        }
    }
    for (int i = 0; i < line; ++i)
        index += lines.at(i).size() + 1;
    return index;
}

void CKXChatViewItemText::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const int status = sendStatus();
    // A click on the failure icon or the collect link must not start a new selection or drop the
    // present one.
    const bool onStatus = (status == KXMessage::SendFailed && m_statusRect.contains(event->pos()))
                          || (status == KXMessage::Sent && m_collectRect.contains(event->pos()));
    if (!onStatus && event->button() == Qt::LeftButton) {
        m_selecting = true;
        m_bSelected = false;
        m_selectStart = -1;
        m_selectEnd = -1;
        m_selectStart = hitTestChar(event->pos());
    }
    CKXChatViewItemTalk::mousePressEvent(event);
}

void CKXChatViewItemText::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_selecting && m_selectStart >= 0) {
        // Off the bubble the end becomes -1 and no range is highlighted; moving back restores it,
        // because the start is kept.
        m_selectEnd = hitTestChar(event->pos());
        if (validRange())
            m_bSelected = true;
        update();
    }
    CKXChatViewItemTalk::mouseMoveEvent(event);
}

void CKXChatViewItemText::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_selecting = false;
    CKXChatViewItemTalk::mouseReleaseEvent(event);
}

// Both ends belong to the selection, hence the + 1: 3 to 5 gives three characters. An item
// selected as a whole returns the message text instead, without the line ends added by wrapping
// and with its tabs.
QString CKXChatViewItemText::getSelectedText()
{
    if (m_bSelected) {
        if (!validRange())
            return QString();
        const int s = qMin(m_selectStart, m_selectEnd);
        const int e = qMax(m_selectStart, m_selectEnd);
        return m_displayText.mid(s, e - s + 1);
    }
    return isSelected() ? m_text : QString();
}
