/*
 * Prepares pictures and text sizes for code that paints by itself. masked() is the cached path: it
 * calls load(), greys the image if asked and cuts it to the mask, keeping the result in the
 * application-wide QPixmapCache. The text function is independent of the pictures.
 */
#include "business/widgets/KXAvatarPicture.h"

#include "ui/KXUiUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPixmapCache>

namespace KXAvatarPicture {

QImage load(const QString &path, const QString &fallback)
{
    QImage image;
    if (!path.isEmpty() && !image.load(path)) {
        // The second try sees only the bytes, so a suffix that does not fit the content plays no
        // part.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            image.loadFromData(file.readAll());
    }
    if (image.isNull() && !fallback.isEmpty())
        image.load(fallback);
    return image;
}

QPixmap masked(const QString &path, const QString &fallback, bool grey, const QImage &mask)
{
    if (mask.isNull())
        return QPixmap();
    // File size and modification time are part of the key, so a picture replaced under the same
    // path is not served from the old entry.
    const QFileInfo info(path);
    const QString key = QStringLiteral("kxavatar|%1|%2|%3|%4|%5|%6x%7")
                            .arg(path, QString::number(info.size()),
                                 QString::number(info.lastModified().toMSecsSinceEpoch()), fallback,
                                 QString::number(grey), QString::number(mask.cacheKey()))
                            .arg(mask.width());
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    QImage image = load(path, fallback);
    if (grey && !image.isNull())
        image = grayImage(image);
    GetRundedRectImage(QPixmap::fromImage(image), result, QPixmap::fromImage(mask));
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace KXAvatarPicture

// Changes the caller's text by inserting the line breaks it decides on. With maxWidth 100, line
// height 20 and four characters of 30, the fourth would reach 120, so the text becomes three
// characters, a break and one more, and the size is 100 x 40.
QSize calcWrappedTextSize(int maxWidth, QString &text, const QFont &font, int minLineHeight)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics metrics(font);
    const int lineHeight = qMax(metrics.height(), minLineHeight);
    int width = 0;
    int height = 0;
    int lineWidth = 0;
    bool lineOpen = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            height += lineHeight;
            width = qMax(width, lineWidth);
            lineWidth = 0;
            lineOpen = false;
            continue;
        }
        const int w = metrics.horizontalAdvance(c);
        if (w > maxWidth)
            return QSize(maxWidth, height);
        if (lineWidth + w > maxWidth) {
            text.insert(i, QLatin1Char('\n'));
            // Steps back onto the character just pushed along, so that it is not measured twice.
            ++i;
            height += lineHeight;
            width = maxWidth;
            lineWidth = 0;
        }
        lineWidth += w;
        lineOpen = true;
    }
    // A closing line break has already counted its line; only an unfinished line is added here.
    if (lineOpen)
        height += lineHeight;
    return QSize(qMax(width, lineWidth), qMax(height, minLineHeight));
}
