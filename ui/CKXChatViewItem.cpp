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
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <optional>

namespace {

constexpr unsigned int kOpenEventId = 7;
constexpr unsigned int kToolTipEventId = 9;
constexpr int kDefaultMinLineHeight = 20;
constexpr int kSelectedTintDrop = 150;
constexpr ITEMTYPE kTextItemType = 1;
constexpr ITEMTYPE kImageItemType = 4;

// Character advances and line heights of the fonts entries measure with.
// Every entry of a transcript measures with the same few fonts and mostly
// the same characters, and asking the font engine costs several times a
// lookup here. Keyed by the font's key and holding plain numbers only, so it
// can outlive the application's fonts; forgotten when the font database
// changes (a new font can change which glyph a character gets). GUI thread
// only, like the entries.
class AdvanceCache
{
public:
    struct Font
    {
        int lineHeight = -1;
        QHash<ushort, int> advances;
    };

    Font &font(const QFont &font)
    {
        if (qGuiApp && m_watched != qGuiApp) {
            m_watched = qGuiApp;
            m_fonts.clear();
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [this] { m_fonts.clear(); });
        }
        if (m_fonts.size() >= kMaxFonts)
            m_fonts.clear();
        return m_fonts[font.key()];
    }

private:
    static constexpr int kMaxFonts = 16;
    QHash<QString, Font> m_fonts;
    QPointer<QGuiApplication> m_watched;
};

AdvanceCache &advanceCache()
{
    static AdvanceCache cache;
    return cache;
}

// The last place in text[lineStart, at] before which a line may break (the
// Unicode line-breaking rules: after blanks and hyphens, between ideographs),
// lineStart itself excluded; -1 when there is none.
int lastBreakBefore(const QString &text, int lineStart, int at)
{
    const QString line = text.mid(lineStart, at - lineStart + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
    finder.setPosition(at - lineStart);
    int position = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    return position > 0 ? lineStart + position : -1;
}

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
    AdvanceCache::Font &cached = advanceCache().font(font);
    std::optional<QFontMetrics> metrics; // made on the first character not cached
    auto advance = [&](QChar ch) {
        auto it = cached.advances.constFind(ch.unicode());
        if (it != cached.advances.constEnd())
            return it.value();
        if (!metrics)
            metrics.emplace(font);
        const int width = metrics->horizontalAdvance(ch);
        cached.advances.insert(ch.unicode(), width);
        return width;
    };
    if (cached.lineHeight < 0)
        cached.lineHeight = QFontMetrics(font).height();
    const int lineHeight = qMax(cached.lineHeight, minLineHeight);
    int longest = -1;
    int lineWidth = 0;
    int lineStart = 0;
    int total = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            total += lineHeight;
            longest = qMax(longest, lineWidth);
            lineWidth = 0;
            lineStart = i + 1;
            continue;
        }
        const int w = advance(ch);
        if (w > maxWidth)
            return QSize(maxWidth, total);
        lineWidth += w;
        if (lineWidth > maxWidth) {
            // A line breaks between words, inside a word only when the word
            // alone is wider than the line; a blank that does not fit opens
            // the next line. The walk measures the new line from the break.
            const int at = ch.isSpace() ? i : lastBreakBefore(text, lineStart, i);
            const int breakAt = at > lineStart ? at : i;
            text.insert(breakAt, QLatin1Char('\r'));
            longest = maxWidth;
            lineWidth = 0;
            i = breakAt - 1;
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
                setToolTip(PlainToolTip(m_strToolTip));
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
