#include "business/widgets/delegates/KXButtonLook.h"

#include <QCache>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <limits>

namespace KXButtonLook {

Colors colorsFor(Kind kind, QStyle::State state)
{
    const bool hover = state & QStyle::State_MouseOver;
    const bool pressed = hover && (state & QStyle::State_Sunken);
    const QColor white(QStringLiteral("#ffffff"));
    switch (kind) {
    case Kind::Outlined:
        if (pressed)
            return {QColor(QStringLiteral("#29a1f7")), white, false};
        if (hover)
            return {QColor(QStringLiteral("#4ab0fb")), white, false};
        return {white, QColor(QStringLiteral("#2087d3")), true};
    case Kind::Filled:
        if (pressed)
            return {QColor(QStringLiteral("#2087d3")), white, false};
        if (hover)
            return {QColor(QStringLiteral("#4ab0fb")), white, false};
        return {QColor(QStringLiteral("#29a1f7")), white, false};
    case Kind::Link:
        return {QColor(), QColor(hover ? QStringLiteral("#2087d3") : QStringLiteral("#29a1f7")), false};
    }
    return {};
}

void paintButton(QPainter *painter, Kind kind, QStyle::State state, const QRect &rect, const QRect &textRect,
                 const QString &text, const QTextOption &option, bool whiteHoverOutline)
{
    const Colors colors = colorsFor(kind, state);
    if (colors.fill.isValid()) {
        if (colors.outline)
            painter->setPen(QPen(QColor(QStringLiteral("#2087d3")), 1));
        else if (whiteHoverOutline && (state & QStyle::State_MouseOver))
            painter->setPen(QPen(Qt::white, 1));
        else
            painter->setPen(Qt::NoPen);
        painter->setBrush(colors.fill);
        painter->drawRoundedRect(rect, 2, 2);
    }
    painter->setPen(colors.text);
    painter->drawText(textRect, text, option);
}

} // namespace KXButtonLook

namespace KXButtonLookLocal {

// Enough for every name line of a few lists on screen and the rows that
// scroll in next.
constexpr int kKeptLines = 512;

struct ShapedLine
{
    QList<QGlyphRun> runs;
    qreal ascent = 0; // of the laid-out line: its glyphs sit this far below its top
    qreal height = 0; // of the laid-out line
    qreal naturalWidth = 0; // of the laid-out line
    int width = 0;    // of the elided text in the eliding font
};

struct LineKey
{
    QString text;
    int maxWidth;
    bool operator==(const LineKey &other) const { return maxWidth == other.maxWidth && text == other.text; }
};

inline uint qHash(const LineKey &key, uint seed = 0)
{
    return ::qHash(key.text, seed) ^ uint(key.maxWidth);
}

// The kept lines belong to one pair of fonts and one direction; a change of
// either starts afresh.
struct KeptLines
{
    QFont elideFont;
    QFont paintFont;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int ascent = 0;
    int height = 0;
    bool ready = false;
    QCache<LineKey, ShapedLine> lines{kKeptLines};
};

ShapedLine *shape(const QString &elided, const QFontMetrics &metrics, const QFont &paintFont,
                  Qt::LayoutDirection direction)
{
    auto *shaped = new ShapedLine;
    shaped->width = metrics.horizontalAdvance(elided);
    if (elided.isEmpty())
        return shaped;
    // The text is laid out as one unwrapped line, as QPainter::drawText(point, text) shapes it.
    QTextLayout layout(elided, paintFont);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    shaped->ascent = line.ascent();
    shaped->height = line.height();
    shaped->naturalWidth = line.naturalTextWidth();
    shaped->runs = layout.glyphRuns();
    return shaped;
}

// A line kept under this width is the text itself, not elided.
constexpr int kNotElided = std::numeric_limits<int>::min();

// The kept line of text elided to maxWidth in font (or not elided), shaped
// in the painter's font, and the font's integer metrics.
ShapedLine *keptLine(QPainter *painter, const QString &text, const QFont &font, int maxWidth, int *ascent,
                     int *height)
{
    static KeptLines kept;
    const QFont &paintFont = painter->font();
    const Qt::LayoutDirection direction = painter->layoutDirection();
    if (!kept.ready || kept.direction != direction || !(kept.elideFont == font) || !(kept.paintFont == paintFont)) {
        kept.lines.clear();
        kept.elideFont = font;
        kept.paintFont = paintFont;
        kept.direction = direction;
        const QFontMetrics metrics(font);
        kept.ascent = metrics.ascent();
        kept.height = metrics.height();
        kept.ready = true;
    }
    const LineKey key{text, maxWidth};
    ShapedLine *shaped = kept.lines.object(key);
    if (!shaped) {
        const QFontMetrics metrics(font);
        const QString line = maxWidth == kNotElided ? text : metrics.elidedText(text, Qt::ElideRight, maxWidth);
        shaped = shape(line, metrics, paintFont, direction);
        kept.lines.insert(key, shaped);
    }
    *ascent = kept.ascent;
    *height = kept.height;
    return shaped;
}

} // namespace KXButtonLookLocal

namespace KXButtonLook {

int drawElidedLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                              int maxWidth)
{
    int ascent = 0;
    int height = 0;
    const KXButtonLookLocal::ShapedLine *shaped = KXButtonLookLocal::keptLine(painter, text, font, maxWidth, &ascent, &height);
    if (!shaped->runs.isEmpty()) {
        const int baseline = rect.y() + (rect.height() - height) / 2 + ascent;
        const QPointF origin(rect.x(), baseline - shaped->ascent);
        for (const QGlyphRun &run : qAsConst(shaped->runs))
            painter->drawGlyphRun(origin, run);
    }
    return shaped->width;
}

bool drawLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text)
{
    int ascent = 0;
    int height = 0;
    const KXButtonLookLocal::ShapedLine *shaped =
        KXButtonLookLocal::keptLine(painter, text, painter->font(), KXButtonLookLocal::kNotElided, &ascent, &height);
    if (shaped->naturalWidth > rect.width())
        return false;
    // Centred as drawText() centres its laid-out line, at a fraction of a
    // pixel where it falls.
    const QPointF origin(rect.x(), rect.y() + (rect.height() - shaped->height) / 2);
    for (const QGlyphRun &run : qAsConst(shaped->runs))
        painter->drawGlyphRun(origin, run);
    return true;
}

} // namespace KXButtonLook
