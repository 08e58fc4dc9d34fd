#include "business/chat/transcript/ChatRoundedRect.h"

#include <QBrush>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QVector>
#include <QtMath>

#include <vector>

namespace ChatRoundedRectLocal {

// Shapes kept at most; a transcript uses a handful.
constexpr int kMaxPatches = 64;

// Pixels of one colour across an edge, counted from the outer side.
struct Run
{
    int from;
    int length;
    QColor colour;
};

// One rendering of a rounded rectangle (2 * corner + 1 pixels square, at
// margin from the image's sides) and what its straight parts hold.
struct Patch
{
    QPen pen;
    QBrush brush;
    qreal radius = 0;
    QPainter::RenderHints hints;

    bool usable = false;
    int margin = 0; // how far the drawing may reach outside the rectangle
    int corner = 0; // how far in from each side the corners reach
    QImage image;
    QVector<Run> top, bottom, left, right;
    bool hasInside = false;
    QColor inside;
};

std::vector<Patch> &patches()
{
    static std::vector<Patch> list;
    return list;
}

bool whole(qreal value)
{
    return qFloor(value) == value;
}

bool opaqueSolid(const QBrush &brush)
{
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

QImage clearImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void drawWithQt(QImage &image, const Patch &patch, const QRectF &rect)
{
    QPainter painter(&image);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(patch.hints, true);
    painter.setPen(patch.pen);
    painter.setBrush(patch.brush);
    painter.drawRoundedRect(rect, patch.radius, patch.radius);
}

// Runs of the pixels from..to (exclusive) of one row or column; false when
// one of them is neither clear nor opaque.
bool runsOf(const QImage &image, bool alongRow, int fixed, int from, int to, QVector<Run> &runs)
{
    runs.clear();
    for (int i = from; i < to; ++i) {
        const QRgb pixel = alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i);
        const int alpha = qAlpha(pixel);
        if (alpha != 0 && alpha != 255)
            return false;
        if (alpha == 0)
            continue;
        const QColor colour = QColor::fromRgba(pixel);
        if (!runs.isEmpty() && runs.last().colour == colour && runs.last().from + runs.last().length == i - from)
            ++runs.last().length;
        else
            runs.append({i - from, 1, colour});
    }
    return true;
}

void compose(QPainter *painter, const Patch &patch, int x, int y, int width, int height)
{
    const int m = patch.margin;
    const int k = patch.corner;
    const int outer = m + k;   // size of a corner tile
    const int far = outer + 1; // where the patch's right and bottom tiles start
    const int innerWidth = width - 2 * k;
    const int innerHeight = height - 2 * k;

    painter->drawImage(QPoint(x - m, y - m), patch.image, QRect(0, 0, outer, outer));
    painter->drawImage(QPoint(x + width - k, y - m), patch.image, QRect(far, 0, outer, outer));
    painter->drawImage(QPoint(x - m, y + height - k), patch.image, QRect(0, far, outer, outer));
    painter->drawImage(QPoint(x + width - k, y + height - k), patch.image, QRect(far, far, outer, outer));

    for (const Run &run : patch.top)
        painter->fillRect(QRect(x + k, y - m + run.from, innerWidth, run.length), run.colour);
    for (const Run &run : patch.bottom)
        painter->fillRect(QRect(x + k, y + height - k + run.from, innerWidth, run.length), run.colour);
    for (const Run &run : patch.left)
        painter->fillRect(QRect(x - m + run.from, y + k, run.length, innerHeight), run.colour);
    for (const Run &run : patch.right)
        painter->fillRect(QRect(x + width - k + run.from, y + k, run.length, innerHeight), run.colour);
    if (patch.hasInside)
        painter->fillRect(QRect(x + k, y + k, innerWidth, innerHeight), patch.inside);
}

// Cuts the rendering into its tiles, then checks them against Qt's own
// drawing of a larger shape; a shape whose tiles do not give back exactly
// that is always left to Qt.
void prepare(Patch &patch)
{
    const qreal penWidth = patch.pen.style() == Qt::NoPen ? 0 : qMax<qreal>(1, patch.pen.widthF());
    const int m = qCeil(penWidth) + 2;
    // A square corner is only the pen's width; round ones get some room.
    const int k = patch.radius > 0 ? qCeil(patch.radius) + qCeil(penWidth) + 2 : qCeil(penWidth);
    const int side = 2 * k + 1;
    const int size = side + 2 * m;
    const int middle = m + k;
    patch.margin = m;
    patch.corner = k;
    patch.image = clearImage(size, size);
    drawWithQt(patch.image, patch, QRectF(m, m, side, side));

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(patch.image.pixel(x, y));
            if (alpha != 0 && alpha != 255)
                return;
        }
    }
    if (!runsOf(patch.image, false, middle, 0, middle, patch.top)
        || !runsOf(patch.image, false, middle, middle + 1, size, patch.bottom)
        || !runsOf(patch.image, true, middle, 0, middle, patch.left)
        || !runsOf(patch.image, true, middle, middle + 1, size, patch.right))
        return;
    const QRgb centre = patch.image.pixel(middle, middle);
    patch.hasInside = qAlpha(centre) == 255;
    patch.inside = QColor::fromRgba(centre);

    const int width = side + 5;
    const int height = side + 3;
    QImage expected = clearImage(width + 2 * m, height + 2 * m);
    drawWithQt(expected, patch, QRectF(m, m, width, height));
    QImage composed = clearImage(width + 2 * m, height + 2 * m);
    QPainter painter(&composed);
    compose(&painter, patch, m, m, width, height);
    painter.end();
    patch.usable = composed == expected;
}

const Patch &patchFor(const QPen &pen, const QBrush &brush, qreal radius, QPainter::RenderHints hints)
{
    std::vector<Patch> &list = patches();
    for (const Patch &patch : list) {
        if (patch.radius == radius && patch.hints == hints && patch.pen == pen && patch.brush == brush)
            return patch;
    }
    if (int(list.size()) >= kMaxPatches)
        list.clear();
    Patch patch;
    patch.pen = pen;
    patch.brush = brush;
    patch.radius = radius;
    patch.hints = hints;
    prepare(patch);
    list.push_back(patch);
    return list.back();
}

// The tiles for this shape with this painter; null where they would not
// give exactly what Qt draws.
const Patch *usablePatch(QPainter *painter, const QRectF &rect, qreal radius)
{
    if (!ChatRoundedRect::copiesExactly(painter))
        return nullptr;
    if (!(radius >= 0) || !whole(rect.x()) || !whole(rect.y()) || !whole(rect.width()) || !whole(rect.height()))
        return nullptr;
    const QPen &pen = painter->pen();
    const QBrush &brush = painter->brush();
    if (pen.style() != Qt::NoPen && (pen.style() != Qt::SolidLine || !opaqueSolid(pen.brush())))
        return nullptr;
    if (brush.style() != Qt::NoBrush && !opaqueSolid(brush))
        return nullptr;
    const Patch &patch = patchFor(pen, brush, radius, painter->renderHints());
    const int least = 2 * patch.corner + 1;
    if (!patch.usable || rect.width() < least || rect.height() < least)
        return nullptr;
    return &patch;
}

} // namespace ChatRoundedRectLocal

bool ChatRoundedRect::copiesExactly(QPainter *painter)
{
    namespace L = ChatRoundedRectLocal;
    if (!painter || !painter->isActive() || !painter->paintEngine()
        || painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (painter->testRenderHint(QPainter::Antialiasing) || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform transform = painter->combinedTransform();
    return transform.type() <= QTransform::TxTranslate && L::whole(transform.dx()) && L::whole(transform.dy());
}

bool ChatRoundedRect::drawsFromTiles(QPainter *painter, const QRectF &rect, qreal radius)
{
    return ChatRoundedRectLocal::usablePatch(painter, rect, radius) != nullptr;
}

void ChatRoundedRect::draw(QPainter *painter, const QRectF &rect, qreal radius)
{
    namespace L = ChatRoundedRectLocal;
    if (const L::Patch *patch = L::usablePatch(painter, rect, radius))
        L::compose(painter, *patch, int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()));
    else if (painter)
        painter->drawRoundedRect(rect, radius, radius);
}
