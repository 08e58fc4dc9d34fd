#include "business/constants/KXBusiStatics.h"
#include "business/imaging/QtImageViewer.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/QtScreeshotMenus.h"
#include "platform/os/KXScreenSource.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

class BlankScreen : public KXScreenSource
{
public:
    QImage grabDesktop() const override
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }
    QVector<KXDesktopWindow> topLevelWindows() const override { return {}; }
    QPoint cursorPosition() const override { return QPoint(10, 10); }
};

// The picture a viewer button draws: the first border image of its style.
QImage styledPicture(const QWidget *button)
{
    const QRegularExpression url(QStringLiteral("border-image:url\\(([^)]+)\\)"));
    return QImage(url.match(button->styleSheet()).captured(1));
}

// A line drawing of a tool: its strokes reach across most of the picture
// both ways, yet fill well under the box they span. A dot, a bare chevron
// or a filled tile is none.
QString lineDrawingFault(const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QRect inked;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128) {
                inked |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (inked.width() * 2 < image.width() || inked.height() * 2 < image.height())
        return QStringLiteral("strokes span only %1 x %2 of %3 x %4")
            .arg(inked.width()).arg(inked.height()).arg(image.width()).arg(image.height());
    if (count * 10 > inked.width() * inked.height() * 7)
        return QStringLiteral("a filled shape, %1 of %2 pixels").arg(count).arg(inked.width() * inked.height());
    return QString();
}

QByteArray pixelsOf(const QImage &image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char *>(plain.constBits()), int(plain.sizeInBytes()));
}

} // namespace

// The capture tools and the picture viewer's tool bar show the client's own
// line drawings, one per tool; the default logos are pictures, not a tile.
class tst_DrawnPictures : public QObject
{
    Q_OBJECT
private slots:
    void captureTools();
    void viewerTools();
    void defaultLogos_data();
    void defaultLogos();
};

void tst_DrawnPictures::captureTools()
{
    auto *overlay = new QtScreenshot(BlankScreen());
    QPointer<QtScreenshot> guard(overlay);
    QSet<QByteArray> seen;
    QList<QAbstractButton *> buttons = overlay->toolBar()->toolGroup()->buttons();
    QCOMPARE(buttons.size(), 6); // rectangle, ellipse, arrow, brush, mosaic, text
    for (const char *name : {"toolButtonUndo", "toolButtonSave"})
        buttons.append(overlay->toolBar()->findChild<QAbstractButton *>(QLatin1String(name)));
    for (QAbstractButton *button : qAsConst(buttons)) {
        QVERIFY(button);
        const QString name = button->toolTip();
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        const QString fault = lineDrawingFault(picture);
        QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
        QVERIFY2(!seen.contains(pixelsOf(picture)), qPrintable(name + QStringLiteral(" repeats another tool")));
        seen.insert(pixelsOf(picture));
    }
    overlay->close();
    QTRY_VERIFY(guard.isNull());
}

void tst_DrawnPictures::viewerTools()
{
    QtImageViewer viewer;
    QSet<QByteArray> seen;
    for (const char *name : {"pushButtonSave", "pushButtonOpenWith", "pushButtonZoomOut", "pushButtonZoomIn",
                             "pushButtonActualScale", "pushButtonFullScreen", "pushButtonRotate"}) {
        const auto *button = viewer.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button);
        const QImage picture = styledPicture(button);
        const QString fault = lineDrawingFault(picture);
        QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(name) + QStringLiteral(": ") + fault));
        QVERIFY2(!seen.contains(pixelsOf(picture)), name);
        seen.insert(pixelsOf(picture));
    }
}

void tst_DrawnPictures::defaultLogos_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("company, small") << ORGANIZATION_SMALL_AVATAR;
    QTest::newRow("company, big") << ORGANIZATION_BIG_AVATAR;
    QTest::newRow("group, small") << ALLIANCE_SMALL_AVATAR;
    QTest::newRow("group, big") << ALLIANCE_BIG_AVATAR;
    QTest::newRow("person") << PERSON_SMALL_AVATAR;
}

void tst_DrawnPictures::defaultLogos()
{
    // A figure on a soft ground: the ground is the commonest colour; the mark,
    // every pixel far from it, covers a real part of the picture and is a
    // figure, not a square (a tile with a white square in it read as blank).
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    QHash<QRgb, int> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++colours[image.pixel(x, y)];
                ++opaque;
            }
        }
    }
    QVERIFY(opaque * 2 > image.width() * image.height());
    QVERIFY2(colours.size() >= 2, "a single colour");
    const QRgb ground = std::max_element(colours.cbegin(), colours.cend()).key();
    const auto far = [ground](QRgb pixel) {
        return qAlpha(pixel) == 255 && qAbs(qRed(pixel) - qRed(ground)) + qAbs(qGreen(pixel) - qGreen(ground))
                                                + qAbs(qBlue(pixel) - qBlue(ground)) >= 120;
    };
    QRect box;
    int mark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (far(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
                ++mark;
            }
        }
    }
    QVERIFY2(mark * 20 > opaque, qPrintable(QStringLiteral("mark of %1 pixels").arg(mark)));
    QVERIFY2(mark * 10 < box.width() * box.height() * 8, "the mark is a filled square");
}

QTEST_MAIN(tst_DrawnPictures)
#include "tst_DrawnPictures.moc"
