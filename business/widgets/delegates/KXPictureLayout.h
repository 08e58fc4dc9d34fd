#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// Pictures of the yellow-page cells: read, scaled to fit 96 x 70, and laid
// out in lines inside a cell.
namespace KXPictureLayout {

// Null when the file cannot be read as a picture.
QImage load(const QString &path);

// Places pictures of the given sizes from the cell's top-left corner, 10 px
// apart, starting a new line once a picture has passed the cell's right
// edge. Returns the rectangles; total is the height used (at least 40; the
// gaps between lines are not counted).
QVector<QRect> layOut(const QRect &cell, const QVector<QSize> &sizes, int *total);

} // namespace KXPictureLayout
