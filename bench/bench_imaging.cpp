// Picture viewer and capture figures, each beside a plain Qt baseline
// measured in the same run. Prints "name value unit" lines and "ratio" lines.
//
// Viewer: a 6000 x 4000 JPEG opened in a 1200 x 800 viewer (decoded on the
// pool), fitted, painted, and zoomed in through 20 steps with a paint after
// each, against decoding the file and scaling the whole picture with
// QImage::scaled to each of the same display sizes.
// Mosaic: the cells of a mosaic layer over a full-HD capture computed, then
// a stroke across the selection painted, against a straightforward block
// average of the same picture, cell by cell.
// Each kind runs three times, interleaved, and the fastest run counts.
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "business/imaging/QtImageViewer.h"
#include "business/imaging/QtMosaicWidget.h"
#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/QtScreeshotMenus.h"
#include "business/imaging/ScreenshotContext.h"
#include "platform/os/KXScreenSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

namespace {

constexpr int kZoomSteps = 20;
constexpr int kRuns = 3;
const QSize kPhoto(6000, 4000);
const QSize kViewer(1200, 800);
const QSize kFullHd(1920, 1080);

QImage noisyPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x / 7) & 0xff, (y / 5) & 0xff, int(random.bounded(256)));
    }
    return image;
}

class BenchScreen : public KXScreenSource
{
public:
    QImage grabDesktop() const override { return noisyPicture(kFullHd); }
    QVector<KXDesktopWindow> topLevelWindows() const override { return {}; }
    QPoint cursorPosition() const override { return QPoint(); }
};

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
}

double viewerRun(const QString &file, QList<QSize> *sizes)
{
    QImage target(kViewer, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    QtImageViewer viewer;
    viewer.setFixedSize(kViewer);
    viewer.setImages({file}, 0);
    while (viewer.displayedImage().isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    viewer.render(&target);
    sizes->clear();
    sizes->append(viewer.displayRect().size());
    for (int i = 0; i < kZoomSteps; ++i) {
        viewer.zoomIn();
        viewer.render(&target);
        sizes->append(viewer.displayRect().size());
    }
    return timer.nsecsElapsed() / 1e6;
}

double scalingRun(const QString &file, const QList<QSize> &sizes)
{
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(file);
    const QImage picture = reader.read();
    qint64 sink = 0;
    for (const QSize &size : sizes)
        sink += picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).width();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (sink == 0)
        std::printf("nothing scaled\n");
    return elapsed;
}

double mosaicRun(double *strokeMs)
{
    const BenchScreen screen;
    QtScreenshot overlay(screen);
    overlay.setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenshotContext &context = overlay.context();
    *context.selection() = QRect(QPoint(0, 0), kFullHd);
    context.setPalette(overlay.toolBar()->paletteFor(ScreenshotContext::Mosaic));
    context.switchState(ScreenshotContext::Mosaic);
    QElapsedTimer timer;
    timer.start();
    auto *layer = new QtMosaicWidget(&context); // computes the cells
    const double cells = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int x = 0; x < kFullHd.width(); x += 40)
        layer->addPoint(QPoint(x, x * kFullHd.height() / kFullHd.width()));
    QImage target(kFullHd, QImage::Format_ARGB32_Premultiplied);
    layer->render(&target);
    *strokeMs = timer.nsecsElapsed() / 1e6;
    return cells;
}

double blockAverageRun(const QImage &picture, int cell)
{
    QElapsedTimer timer;
    timer.start();
    QVector<QRgb> cells;
    for (int y = 0; y < picture.height(); y += cell) {
        for (int x = 0; x < picture.width(); x += cell) {
            quint64 r = 0, g = 0, b = 0, n = 0;
            for (int yy = y; yy < qMin(y + cell, picture.height()); ++yy) {
                const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(yy));
                for (int xx = x; xx < qMin(x + cell, picture.width()); ++xx) {
                    r += qRed(line[xx]);
                    g += qGreen(line[xx]);
                    b += qBlue(line[xx]);
                    ++n;
                }
            }
            cells.append(qRgb(int(r / n), int(g / n), int(b / n)));
        }
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (cells.isEmpty())
        std::printf("no cells\n");
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kx.business.imaging.debug=false"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    noisyPicture(kPhoto).save(file, "JPEG", 90);

    QList<QSize> sizes;
    double viewer = 1e300;
    double scaling = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        viewer = qMin(viewer, viewerRun(file, &sizes));
        scaling = qMin(scaling, scalingRun(file, sizes));
    }
    print("viewer_open_fit_zoom20", viewer, "ms");
    print("qimage_decode_scale20", scaling, "ms");
    print("ratio", viewer / scaling, "viewer/qimage");

    const QImage fullHd = noisyPicture(kFullHd);
    const int cell = QtMosaicWidget::cellSizeForLevel(50);
    double stroke = 0;
    double cells = 1e300;
    double average = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        double runStroke = 0;
        cells = qMin(cells, mosaicRun(&runStroke));
        stroke = i == 0 ? runStroke : qMin(stroke, runStroke);
        average = qMin(average, blockAverageRun(fullHd, cell));
    }
    print("mosaic_cells_fullhd", cells, "ms");
    print("block_average_fullhd", average, "ms");
    print("ratio", cells / average, "mosaic/block_average");
    print("mosaic_stroke_fullhd", stroke, "ms");
    return 0;
}
