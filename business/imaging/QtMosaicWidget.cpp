/*
 * Keeps a full-size image of brushed pixels, each coloured from a table of cell averages. The
 * constructor enters the widget in the shared layer list, whose order decides what counts as lying
 * below it. addPoint() marks pixels in m_painted and colours them from the current table;
 * paintEvent() first lets updateCells() rebuild the table if the cell size or the number of layers
 * below has changed, and then recolours the marked pixels. The marks therefore outlive the
 * colours, and a stroke need not be replayed.
 */
#include "business/imaging/QtMosaicWidget.h"

#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/ScreenshotContext.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcMosaic, "kx.business.imaging")

} // namespace

QtMosaicWidget::QtMosaicWidget(ScreenshotContext *context)
    : QtDrawingWidget(context), m_context(context)
{
    m_freeHand = true;
    const QSize size = context->grab()->size();
    m_image = QImage(size, QImage::Format_ARGB32);
    m_image.fill(Qt::transparent);
    m_painted.assign(size_t(size.width()) * size_t(qMax(0, size.height())), false);
    setGeometry(m_image.rect());
    // Must come before updateCells(): layersBelow() gives -1 for a widget that is not in the list,
    // and updateCells() then stops without a table.
    context->layers()->append(this);
    updateCells();
}

int QtMosaicWidget::cellSizeForLevel(int level)
{
    // Level 0 gives 4 (4.16 cut down), level 50 gives 12 (8.16 + 4) and level 99 gives 20.
    return int((level + 1) * 16 / 100.0 + 4);
}

int QtMosaicWidget::layersBelow() const
{
    const QList<QWidget *> &layers = *m_context->layers();
    const int at = layers.indexOf(const_cast<QtMosaicWidget *>(this));
    if (at < 0)
        return -1;
    int count = 0;
    for (int i = 0; i < at; ++i) {
        // Compares the exact class, so other mosaics are not counted and adding one below does not
        // force the cells to be computed again.
        if (layers.at(i)->metaObject() != &QtMosaicWidget::staticMetaObject)
            ++count;
    }
    return count;
}

QImage QtMosaicWidget::buildSource() const
{
    QElapsedTimer timer;
    timer.start();
    if (layersBelow() == 0) {
        // Nothing drawn below: the grab itself, without a painted copy.
        const QImage grab = m_context->grab()->toImage();
        qCDebug(lcMosaic) << "get pixmap:" << timer.elapsed();
        return grab;
    }
    QImage source(m_image.size(), QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    QPainter painter(&source);
    painter.drawPixmap(0, 0, *m_context->grab());
    for (QWidget *layer : qAsConst(*m_context->layers())) {
        // Stopping here keeps the widget from grabbing itself, which would enter its own
        // paintEvent() again through updateCells(). Layers above it do not belong in the average
        // either.
        if (layer == this)
            break;
        if (layer->metaObject() != &QtMosaicWidget::staticMetaObject)
            painter.drawPixmap(layer->geometry().topLeft(), layer->grab(layer->rect()));
    }
    painter.end();
    qCDebug(lcMosaic) << "get pixmap:" << timer.elapsed();
    return source;
}

// Averaging the whole grab is costly, so the work is skipped while both the cell size and the
// count of layers below are as they were last time. Without a palette the last size stays in use,
// which is 0 until a palette has given one.
bool QtMosaicWidget::updateCells()
{
    const int below = layersBelow();
    if (below < 0)
        return false;
    QtPaletteWidget *palette = m_context->palette();
    const int size = palette ? cellSizeForLevel(palette->mosaicLevel()) : m_cellSize;
    if (size == m_cellSize && below == m_layersBelow)
        return false;
    m_cellSize = size;
    m_layersBelow = below;
    // cellAverages() divides by the size, so it must not be reached with zero.
    if (size <= 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    m_cells = cellAverages(buildSource(), size, &m_cellColumns);
    qCDebug(lcMosaic) << "compute rgbs:" << timer.elapsed();
    return true;
}

QRgb QtMosaicWidget::averageColor(const QImage &image, const QRect &rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return qRgba(0, 0, 0, 255);
    // Both formats store a pixel as one 32-bit QRgb, which the cast of the scan line below relies
    // on; any other format is converted first.
    const QImage source = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const quint64 count = quint64(area.width()) * quint64(area.height());
    return qRgba(int(red / count), int(green / count), int(blue / count), 255);
}

QVector<QRgb> QtMosaicWidget::cellAverages(const QImage &image, int cellSize, int *columns)
{
    const QImage source = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    // Rounds up so that a remainder gets its own, narrower cell: with cells of 12, a width of 1920
    // gives 160 columns and 1921 gives 161.
    const int cols = (width + cellSize - 1) / cellSize;
    const int rows = (height + cellSize - 1) / cellSize;
    *columns = cols;
    QVector<QRgb> cells(cols * rows);
    // One pass over the rows, in memory order, summing into a row of cells.
    std::vector<quint32> sums(size_t(cols) * 3);
    for (int row = 0; row < rows; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = row * cellSize;
        const int bottom = qMin(height, top + cellSize);
        for (int y = top; y < bottom; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            for (int col = 0; col < cols; ++col) {
                const int left = col * cellSize;
                const int right = qMin(width, left + cellSize);
                quint32 r = 0;
                quint32 g = 0;
                quint32 b = 0;
                for (int x = left; x < right; ++x) {
                    const QRgb pixel = line[x];
                    r += qRed(pixel);
                    g += qGreen(pixel);
                    b += qBlue(pixel);
                }
                sums[size_t(col) * 3] += r;
                sums[size_t(col) * 3 + 1] += g;
                sums[size_t(col) * 3 + 2] += b;
            }
        }
        for (int col = 0; col < cols; ++col) {
            // Cells at the right and bottom edges may be cut off, so the divisor is the number of
            // pixels really summed. In the case of width 1921 the last column is one pixel wide.
            const quint32 count = quint32(qMin(width, (col + 1) * cellSize) - col * cellSize) * quint32(bottom - top);
            cells[row * cols + col] = qRgba(int(sums[size_t(col) * 3] / count), int(sums[size_t(col) * 3 + 1] / count),
                                            int(sums[size_t(col) * 3 + 2] / count), 255);
        }
    }
    return cells;
}

// The table runs row by row. With cells of 12 and 161 columns, pixel (30, 25) lies in row 2,
// column 2, which is index 2 * 161 + 2 = 324. A missing table or an index outside it gives 0,
// which is fully transparent.
QRgb QtMosaicWidget::cellColor(int x, int y) const
{
    if (m_cellSize <= 0 || m_cellColumns <= 0)
        return 0;
    const int index = (y / m_cellSize) * m_cellColumns + x / m_cellSize;
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : 0;
}

// Stamps a disc at the new point and along the way from the previous one, since fast pointer moves
// arrive far apart and would leave gaps. Points outside the selection are dropped and do not
// become the start of a later segment.
void QtMosaicWidget::addPoint(const QPoint &point)
{
    if (!m_selection->contains(point))
        return;
    QElapsedTimer timer;
    timer.start();
    m_points.append(point);
    QVector<QPointF> centres{QPointF(point)};
    if (m_points.size() > 1) {
        const QPoint q = m_points.at(m_points.size() - 2);
        const int dx = point.x() - q.x();
        const int dy = point.y() - q.y();
        const int steps = qMax(qAbs(dx), qAbs(dy));
        // The longer axis sets the number of steps, so centres are at most one pixel apart on
        // either axis. From (0, 0) to (4, 2) this adds (0, 0), (1, 0.5), (2, 1) and (3, 1.5); the
        // end point is in the list already.
        if (steps > 1) {
            for (int k = 0; k < steps; ++k)
                centres.append(QPointF(q.x() + double(k) * dx / steps, q.y() + double(k) * dy / steps));
            qCDebug(lcMosaic) << "interpolation: " << "start-" << q << " end-" << point << " steps-" << steps
                              << timer.elapsed();
        }
    }
    const int r = m_context->palette() ? m_context->palette()->mosaicSize() : 9;
    const QRectF selection(*m_selection);
    const int width = m_image.width();
    for (const QPointF &centre : qAsConst(centres)) {
        const QRectF square = QRectF(centre.x() - r - 1, centre.y() - r - 1, 2 * r + 2, 2 * r + 2).intersected(selection);
        if (square.isEmpty())
            continue;
        for (int y = int(square.top()); y <= square.bottom(); ++y) {
            if (y < 0 || y >= m_image.height())
                continue;
            auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            for (int x = int(square.left()); x <= square.right(); ++x) {
                // The right edge of a QRectF is left plus width, one past the last pixel. With a
                // selection reaching the image's edge x can equal the width, which would index the
                // next row's mark.
                if (x < 0 || x >= width)
                    continue;
                const double distance = std::hypot(centre.x() - x, centre.y() - y);
                const size_t at = size_t(y) * size_t(width) + size_t(x);
                // Discs of neighbouring centres overlap heavily; a marked pixel already has its
                // cell's colour and is passed over.
                if (distance > r || m_painted[at])
                    continue;
                m_painted[at] = true;
                line[x] = cellColor(x, y);
            }
        }
    }
    qCDebug(lcMosaic) << "probe:" << timer.elapsed();
    update();
}

void QtMosaicWidget::paintEvent(QPaintEvent *)
{
    // Palette and layer changes are picked up here, at the next repaint. The old colours are wiped
    // and the marked pixels filled from the new table.
    if (updateCells()) {
        m_image.fill(Qt::transparent);
        const int width = m_image.width();
        for (int y = 0; y < m_image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (m_painted[size_t(y) * size_t(width) + size_t(x)])
                    line[x] = cellColor(x, y);
            }
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget covers the grab from its origin, so the same rectangle serves as source and as
    // place, and pixels outside the current selection stay hidden.
    painter.drawImage(m_selection->topLeft(), m_image, *m_selection);
}
