/*
 * Draws the small triangle at a bubble's side, by copying a kept image where the copy matches real
 * drawing and as a polygon otherwise. draw() works out an anchor from the triangle and asks
 * pointerStamp() for an image; a null answer sends it to drawPointerShape(), the same routine that
 * renders the stamps. The stamps sit in one static list without a lock, and a pointer into it
 * holds only until a later call adds a stamp.
 */
#include "business/chat/transcript/ChatBubblePointer.h"

#include "business/chat/transcript/ChatRoundedRect.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <vector>

namespace ChatBubblePointerLocal {

constexpr int kPointerTop = 8; // the pointer's first corner, below the bubble's top
// From this anchor the triangle spans y 10 to 18, with its tip at x 4 or 16, so either side fits
// the 20 by 22 stamp with room for the outline.
const QPointF kPointerAnchor(10, 2); // where the bubble's edge and top meet in a stamp
const QSize kPointerStampSize(20, 22);

void drawPointerShape(QPainter *painter, const QPolygonF &triangle, const QColor &border, const QColor &background)
{
    painter->setPen(border);
    painter->setBrush(background);
    painter->drawPolygon(triangle);
    // The background-coloured line hides the bubble's border under the pointer.
    painter->setPen(background);
    // The line stops one pixel short at both ends to leave the outline's corners in the border
    // colour: for corners at y 10 and 18 it runs from 11 to 17.
    painter->drawLine(triangle.first() + QPointF(0, 1), triangle.last() - QPointF(0, 1));
}

QPolygonF pointerShapeAt(const QPointF &anchor, bool left)
{
    const double tip = left ? -6 : 6;
    return QPolygonF({anchor + QPointF(0, kPointerTop), anchor + QPointF(tip, kPointerTop + 4),
                      anchor + QPointF(0, kPointerTop + 8)});
}

QImage pointerDrawing(const QSize &size, const QPointF &anchor, bool left, const QColor &border,
                      const QColor &background, QPainter::RenderHints hints)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A new painter can have hints set by default, so they are cleared first and the drawing uses
    // exactly the caller's.
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(hints, true);
    drawPointerShape(&painter, pointerShapeAt(anchor, left), border, background);
    return image;
}

// The pointer of a bubble, drawn once per side, colours and painter hints and
// copied after, where a copy is exactly what drawing it would give. Null
// where it must be drawn.
const QImage *pointerStamp(QPainter *painter, const QPointF &anchor, bool left, const QColor &border,
                           const QColor &background)
{
    struct Stamp
    {
        bool left;
        QRgb border;
        QRgb background;
        QPainter::RenderHints hints;
        QImage image; // null: copies would differ
    };
    static std::vector<Stamp> stamps;
    constexpr std::size_t kMaxStamps = 32;

    // Translucent colours would blend with what lies underneath, and a fractional anchor can cover
    // other pixels than the stamp, which is drawn at a whole one.
    if (border.alpha() != 255 || background.alpha() != 255 || qFloor(anchor.x()) != anchor.x()
        || qFloor(anchor.y()) != anchor.y() || !ChatRoundedRect::copiesExactly(painter))
        return nullptr;
    const QPainter::RenderHints hints = painter->renderHints();
    for (const Stamp &stamp : stamps) {
        if (stamp.left == left && stamp.border == border.rgba() && stamp.background == background.rgba()
            && stamp.hints == hints)
            return stamp.image.isNull() ? nullptr : &stamp.image;
    }
    // The whole list goes at once, which also invalidates pointers returned earlier; draw() uses
    // its pointer before asking again.
    if (stamps.size() >= kMaxStamps)
        stamps.clear();
    Stamp stamp{left, border.rgba(), background.rgba(), hints, QImage()};
    QImage image = pointerDrawing(kPointerStampSize, kPointerAnchor, left, border, background, hints);
    bool clean = true;
    for (int y = 0; y < image.height() && clean; ++y) {
        for (int x = 0; x < image.width() && clean; ++x)
            clean = qAlpha(image.pixel(x, y)) == 0 || qAlpha(image.pixel(x, y)) == 255;
    }
    // Checked once: the copy put elsewhere is what drawing there gives.
    const QPoint elsewhere(3, 5);
    // The canvas grows to 26 by 28 and the anchor moves to (13, 7), so the 20 by 22 copy placed at
    // (3, 5) fits inside it.
    const QImage drawnThere = pointerDrawing(kPointerStampSize + QSize(6, 6), kPointerAnchor + elsewhere, left,
                                             border, background, hints);
    QImage copied(drawnThere.size(), QImage::Format_ARGB32_Premultiplied);
    copied.fill(Qt::transparent);
    {
        QPainter copier(&copied);
        copier.drawImage(elsewhere, image);
    }
    if (clean && copied == drawnThere)
        stamp.image = image;
    // A failed check is stored too, with a null image, so the trial drawings are not repeated for
    // this combination while it stays listed.
    stamps.push_back(stamp);
    return stamps.back().image.isNull() ? nullptr : &stamps.back().image;
}

} // namespace ChatBubblePointerLocal

void ChatBubblePointer::draw(QPainter *painter, const QPolygonF &triangle, bool left, const QColor &border,
                             const QColor &background)
{
    namespace L = ChatBubblePointerLocal;
    // Undoes the offset of pointerShapeAt(): a first corner at (50, 28) gives the anchor (50, 20),
    // and the stamp is copied to (40, 18).
    const QPointF anchor = triangle.first() - QPointF(0, L::kPointerTop);
    if (const QImage *stamp = L::pointerStamp(painter, anchor, left, border, background)) {
        painter->drawImage(anchor - L::kPointerAnchor, *stamp);
        // Leaves the same pen and brush as drawPointerShape() does, so the caller sees no
        // difference between the two ways.
        painter->setPen(background);
        painter->setBrush(background);
        return;
    }
    L::drawPointerShape(painter, triangle, border, background);
}
