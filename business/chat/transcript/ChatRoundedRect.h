#pragma once

#include <QRectF>

class QPainter;

// QPainter::drawRoundedRect (absolute radius; 0 draws a plain rectangle, as
// there) with the painter's pen and brush, drawn much faster where the result
// is the same pixel for pixel: bubbles, cards and avatars are drawn on every
// repaint of a transcript, and building, stroking and filling their curved
// outline was most of the cost.
//
// Where the painter copies exactly (below), its pen (or none) and brush (or
// none) are opaque and solid, and the rectangle lies on whole pixels and is
// larger than its two corners, the shape is put together from one small
// rendering of it kept per corner shape: its corners are copied and its
// straight edges and inside are filled. Everything else is drawn by
// QPainter::drawRoundedRect itself. The painter's state is left as it was.
// GUI thread only.
class ChatRoundedRect
{
public:
    static void draw(QPainter *painter, const QRectF &rect, qreal radius);

    // False where draw hands the shape to QPainter::drawRoundedRect.
    static bool drawsFromTiles(QPainter *painter, const QRectF &rect, qreal radius);

    // True for an active raster painter without anti-aliasing, at full
    // opacity, drawing over what is there, moved by whole pixels only: what
    // it draws in opaque colours at one whole-pixel place it draws the same
    // at any other, so a drawing made once can be copied.
    static bool copiesExactly(QPainter *painter);
};
