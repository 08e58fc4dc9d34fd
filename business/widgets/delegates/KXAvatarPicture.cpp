/*
 * Turns avatar paths into masked pixmaps that can be drawn on every repaint, and separately
 * measures and wraps text. masked() builds a cache key from the file's stamp and the other inputs,
 * and only on a miss goes through load(), greying and clipping. The stamp table is static and has
 * no lock, and pixmaps belong to the GUI thread, so masked() does too.
 */
#include "business/widgets/delegates/KXAvatarPicture.h"

#include "business/constants/KXBusiStatics.h"
#include "ui/KXUiUtils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPixmapCache>

namespace KXAvatarPicture {

// Kinds outside the listed cases, 4 among them, have no default; the empty string tells load() to
// try no fallback.
QString defaultFor(int kind, bool withPerson)
{
    switch (kind) {
    case -7:
        return withPerson ? PERSON_SMALL_AVATAR : QString();
    case -3: case -2: case 7: case 8:
        return ORGANIZATION_BIG_AVATAR;
    case 0: case 1: case 2: case 3: case 5: case 6:
        return ALLIANCE_SMALL_AVATAR;
    default:
        return QString();
    }
}

QImage load(const QString &path, const QString &fallback)
{
    QImage image;
    // The second attempt hands over bare bytes, so the file's suffix plays no part in finding the
    // format.
    if (!path.isEmpty() && !image.load(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            image.loadFromData(file.readAll());
    }
    if (image.isNull() && !fallback.isEmpty())
        image.load(fallback);
    return image;
}

namespace {

// How long a file's size and time of change are trusted before they are
// asked again: rows repaint many times a second, a changed avatar file needs
// to show within a moment, not at once.
constexpr qint64 kStampLifetimeMs = 1000;

struct Stamp
{
    QString text;
    qint64 checkedAt = -1;
};

QString fileStamp(const QString &path)
{
    static QElapsedTimer clock;
    static QHash<QString, Stamp> stamps;
    if (!clock.isValid())
        clock.start();
    Stamp &stamp = stamps[path];
    const qint64 now = clock.elapsed();
    // A stamp taken at 5000 ms still serves at 6000 and is renewed at 6001. The clock is
    // monotonic, so setting the system time does not disturb this.
    if (stamp.checkedAt < 0 || now - stamp.checkedAt > kStampLifetimeMs) {
        const QFileInfo info(path);
        stamp.text = QString::number(info.size()) + QLatin1Char('@')
                     + QString::number(info.lastModified().toUTC().toMSecsSinceEpoch());
        stamp.checkedAt = now;
    }
    return stamp.text;
}

} // namespace

QPixmap masked(const QString &path, const QString &fallback, bool grey, const QImage &mask)
{
    if (mask.isNull())
        return QPixmap();
    // A changed file gets a new key, so its old pixmap is simply no longer found. The
    // multi-argument arg() fills the places in one pass, which keeps a percent sign in a path from
    // being taken for a place marker.
    const QString key = QStringLiteral("kxavatar|%1|%2|%3|%4|%5")
                            .arg(path, fileStamp(path), fallback, QString::number(grey), QString::number(mask.cacheKey()));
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
        // With maxWidth 25, characters 10 px wide and lines of 20 px, "abc" breaks before c: the
        // text becomes "ab\nc" and the size 25 x 40. The extra step of i passes the inserted line
        // feed, which would otherwise end a second line.
        if (lineWidth + w > maxWidth) {
            text.insert(i, QLatin1Char('\n'));
            ++i;
            height += lineHeight;
            width = maxWidth;
            lineWidth = 0;
        }
        lineWidth += w;
        lineOpen = true;
    }
    // A last line without a line feed still needs its height; text that ends in one adds no
    // further line.
    if (lineOpen)
        height += lineHeight;
    return QSize(qMax(width, lineWidth), qMax(height, minLineHeight));
}
