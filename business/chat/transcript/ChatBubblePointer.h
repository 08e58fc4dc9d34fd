#pragma once

#include <QPolygonF>

class QColor;
class QPainter;

// The small triangle that points from a bubble to its sender, drawn on every
// repaint of a transcript. Where the painter copies exactly (see
// ChatRoundedRect::copiesExactly), the colours are opaque and the triangle
// lies on whole pixels, a stamp drawn once per side, colours and painter
// hints is copied instead, and only where the copy is what drawing gives.
// GUI thread only.
class ChatBubblePointer
{
public:
    // The triangle has the bubble's shape: its first corner 8 pixels below
    // the bubble's top, its tip 6 pixels out and 4 down, its last corner 8
    // below the first (a stamp has that shape). The bubble's border under
    // the pointer is hidden; the painter's pen and brush are left in the
    // background colour.
    static void draw(QPainter *painter, const QPolygonF &triangle, bool left, const QColor &border,
                     const QColor &background);
};
