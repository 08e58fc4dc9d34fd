/*
 * Cursors are painted into transparent images and turned into pixmaps on first use. That first use
 * must come after the GUI application exists, since QPixmap needs it. Callers receive copies of
 * the kept cursors.
 */
#include "business/imaging/QtCaptureCursors.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <memory>

QCursor QtCaptureCursors::defaultCursor()
{
    static const std::shared_ptr<QCursor> cursor = [] {
        QImage image(29, 45, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        arrow.moveTo(15, 23);
        arrow.lineTo(15, 39);
        arrow.lineTo(19, 35);
        arrow.lineTo(22, 42);
        arrow.lineTo(25, 41);
        arrow.lineTo(22, 34);
        arrow.lineTo(27, 34);
        arrow.closeSubpath();
        painter.setPen(QPen(QColor(30, 30, 30), 1.2));
        painter.setBrush(Qt::white);
        painter.drawPath(arrow);
        // The painter must be finished with the image before it is converted; the other two
        // cursors do the same.
        painter.end();
        // The hot spot is the arrow's tip, the first point of the path.
        return std::make_shared<QCursor>(QPixmap::fromImage(image), 15, 23);
    }();
    return *cursor;
}

QCursor QtCaptureCursors::crossCursor()
{
    static const std::shared_ptr<QCursor> cursor = [] {
        // Drawn at twice the final size; the coordinates below refer to 36 by 36 pixels.
        QImage image(36, 36, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const int c = 17;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // White bands six pixels wide go under the black lines, so the cross stays visible on dark
        // and light content.
        painter.fillRect(QRect(0, c - 4, 36, 6), Qt::white);
        painter.fillRect(QRect(c - 4, 0, 6, 36), Qt::white);
        painter.fillRect(QRect(c - 6, c - 6, 10, 10), Qt::white);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(0, c, 35, c);
        painter.drawLine(c, 0, c, 35);
        painter.fillRect(QRect(c - 2, c - 2, 4, 4), Qt::white);
        painter.drawRect(QRect(c - 2, c - 2, 3, 3));
        painter.end();
        // Fast scaling picks existing pixels instead of blending them, which keeps the lines hard.
        // The centre 17 halves to the hot spot 8.
        const QImage small = image.scaled(18, 18, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return std::make_shared<QCursor>(QPixmap::fromImage(small), 8, 8);
    }();
    return *cursor;
}

QCursor QtCaptureCursors::circleCursor(int radius)
{
    // Keyed by diameter and never emptied: it gains one entry for each different radius asked for.
    static QMap<int, QCursor> cursors;
    const int d = 2 * radius;
    const auto found = cursors.constFind(d);
    if (found != cursors.constEnd())
        return *found;
    // The extra two pixels leave room for the outline. Radius 9 gives d = 18, a 20 by 20 image, an
    // outline from (2, 2) to (17, 17) and the hot spot (9, 9).
    QImage image(d + 2, d + 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 100));
    painter.drawEllipse(image.rect());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(QPoint(2, 2), QPoint(d - 1, d - 1)));
    painter.end();
    const QCursor cursor(QPixmap::fromImage(image), (d + 1) / 2, (d + 1) / 2);
    cursors.insert(d, cursor);
    return cursor;
}
