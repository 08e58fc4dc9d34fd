#pragma once

#include <QColor>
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

// One line of text, left-aligned and vertically centred in rect, without
// the text layout machinery of drawText(rect, ...): the cell painters draw
// thousands of such lines while a list scrolls. Not clipped: the text must
// fit (elide it first).
void drawLeftCentredLine(QPainter *painter, const QRect &rect, const QString &text, const QFontMetrics &metrics);

} // namespace KXButtonLook
