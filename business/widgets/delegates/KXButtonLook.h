#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>

class QPainter;
class QRect;
class QString;
class QTextOption;

// The hand-drawn button looks of the cell delegates, chosen by the record's
// hover and press flags.
namespace KXButtonLook {

enum class Kind { Outlined, Filled, Link };

struct Colors
{
    QColor fill; // invalid: no fill
    QColor text;
    bool outline = false;
};

Colors colorsFor(Kind kind, QStyle::State state);

// A rounded rectangle (radii 2) in the look, then the text in textRect.
// whiteHoverOutline draws the hovered looks with a 1 px white outline.
void paintButton(QPainter *painter, Kind kind, QStyle::State state, const QRect &rect, const QRect &textRect,
                 const QString &text, const QTextOption &option, bool whiteHoverOutline = false);

} // namespace KXButtonLook

namespace KXButtonLook {

// One line of text, elided on the right to maxWidth in font, left-aligned
// and vertically centred in rect (centred by font's metrics) with the
// painter's font, without the text layout machinery of drawText(rect, ...):
// the cell painters draw thousands of such lines while a list scrolls.
// Returns the width of the elided text. Not clipped. A row stays on screen
// for several repaints while a list scrolls, so the elided line and its
// shaped glyphs are kept for the lines drawn last (as plain text: nothing
// in it is read as markup) and a repaint draws the kept glyphs. GUI thread
// only.
int drawElidedLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                              int maxWidth);

// The same for a line that is not elided, drawn and centred in the painter's
// font: what drawText(rect, text, QTextOption(Qt::AlignLeft | Qt::AlignVCenter))
// draws for one line of text. false: the text is wider than rect, where
// drawText() would wrap it; nothing is drawn.
bool drawLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text);

} // namespace KXButtonLook
