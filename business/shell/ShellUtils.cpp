/*
 * Helpers for tile grids, picture viewing and the local paths of stored objects.
 */
#include "business/shell/ShellUtils.h"

#include "business/conversation/MessagePictures.h"
#include "platform/services/KXOssInterface.h"

#include <QProcess>
#include <QStringList>

namespace {

constexpr int kEmptyGridHeight = 40;

} // namespace

QSize gridLayoutSize(int areaWidth, int count, int itemWidth, int itemHeight, int spacing, int *rows,
                     int *columns)
{
    *rows = 0;
    *columns = 0;
    // n tiles need n * width + (n - 1) * spacing, hence the spacing added on both sides: area 320,
    // tile 100 and spacing 10 give 330 / 110 = 3 columns.
    if (itemWidth > 0 && itemWidth <= areaWidth)
        *columns = (areaWidth + spacing) / (itemWidth + spacing);
    if (*columns == 0)
        return QSize(areaWidth, kEmptyGridHeight);
    *rows = (count + *columns - 1) / *columns;
    if (*rows <= 0)
        return QSize(areaWidth, kEmptyGridHeight);
    // With 3 columns, 7 tiles take (7 + 2) / 3 = 3 rows; at height 50 and spacing 10 that is 150 +
    // 20 = 170.
    return QSize(areaWidth, *rows * itemHeight + (*rows - 1) * spacing);
}

void openImageViewer(QProcess &viewer, const QString &images, int index)
{
    viewer.close();
    // Skipping empty parts drops the one before the leading quote and the one after the closing
    // quote.
    MessagePictures::showImages(images.split(QLatin1Char('"'), Qt::SkipEmptyParts), index);
}

QString getOssLocalPath(const QString &key)
{
    KXOssInterface *oss = KXOssInterface::GetInstance();
    const QString downloaded = oss->getDownloadedPath(key);
    return downloaded.isEmpty() ? oss->getLocalPath(key) : downloaded;
}
