/*
 * Reads pictures at thumbnail size and computes where each one goes in a cell, without drawing
 * anything.
 */
#include "business/widgets/delegates/KXPictureLayout.h"

#include "business/widgets/delegates/KXAvatarPicture.h"

namespace KXPictureLayout {

QImage load(const QString &path)
{
    const QImage image = KXAvatarPicture::load(path, QString());
    if (image.isNull())
        return image;
    // The shape is kept and small pictures grow too: 192 x 70 becomes 96 x 35, and 10 x 10 becomes
    // 70 x 70.
    return image.scaled(96, 70, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QVector<QRect> layOut(const QRect &cell, const QVector<QSize> &sizes, int *total)
{
    QVector<QRect> rects;
    int x = cell.x();
    int y = cell.y();
    int sum = 0;
    int line = 0;
    for (const QSize &size : sizes) {
        rects.append(QRect(QPoint(x, y), size));
        line = qMax(line, size.height());
        x += size.width() + 10;
        // In a cell 200 px wide, pictures 96 px wide start at 0 and 106; x is then 212, so the
        // third opens a new line.
        if (x > cell.right()) {
            x = cell.x();
            y += line + 10;
            sum += line;
            line = 0;
        }
    }
    sum += line;
    *total = qMax(sum, 40);
    return rects;
}

} // namespace KXPictureLayout
