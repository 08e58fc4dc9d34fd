#pragma once

#include <QRectF>

class QPainter;

// QPainter::drawRoundedRect (absolute radius) with the painter's pen and
// brush, drawn much faster where the result is the same pixel for pixel:
// bubbles, cards and avatars are drawn on every repaint of a transcript, and
// building, stroking and filling their curved outline was most of the cost.
//
// Where the painter is a raster painter without anti-aliasing, moved by whole
// pixels only, painting opaquely with an opaque solid pen (or none) and an
// opaque solid brush (or none), and the rectangle lies on whole pixels and is
// more than twice as large as its corners, the shape is put together from one
// small rendering of it kept per corner shape: its corners are copied and its
// straight edges and inside are filled. Everything else is drawn by
// QPainter::drawRoundedRect itself. The painter's state is left as it was.
// GUI thread only.
class ChatRoundedRect
{
public:
    static void draw(QPainter *painter, const QRectF &rect, qreal radius);

    // False where draw hands the shape to QPainter::drawRoundedRect.
    static bool drawsFromPieces(QPainter *painter, const QRectF &rect, qreal radius);
};
