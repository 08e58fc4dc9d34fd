/*
 * Checks how a canvas places, zooms, pans and rotates a picture, by comparing the rectangle it
 * reports with hand-worked numbers. Data functions feed rows to the slot of the same name, and a
 * fresh canvas is built for each row. The order of calls matters: the canvas gets its size first,
 * then the picture, which sets the fitting scale, and then an explicit scale or zoom steps. Drags
 * are synthetic mouse events, and the last test grabs the painted widget to check pixels as well
 * as geometry.
 */
#include "business/imaging/QtImageCanvas.h"

#include <QMouseEvent>
#include <QtTest>

namespace {

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// A move reports no button of its own, while press and release report the left one. The buttons
// argument is the state after the event, so a release is sent with none held. sendEvent delivers
// at once, so the canvas can be checked directly afterwards.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class tst_QtImageCanvas : public QObject
{
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void zoomSteps_data();
    void zoomSteps();
    void noPictureChangesNothing();
    void panningNeverOpensAGap_data();
    void panningNeverOpensAGap();
    void pressOnTheOriginStartsNoDrag();
    void rotation();
    void hugeZoomDrawsThePartInView();
};

void tst_QtImageCanvas::fit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("display");
    QTest::addColumn<double>("scale");

    QTest::newRow("smaller: actual size, centred") << QSize(400, 300) << QRect(200, 150, 400, 300) << 1.0;
    QTest::newRow("larger: scaled into the canvas") << QSize(1600, 1200) << QRect(0, 0, 800, 600) << 0.5;
    // The width allows 800 / 1600 = 0.5 and the height 600 / 400 = 1.5. The smaller ratio wins,
    // giving 800 x 200 with (600 - 200) / 2 = 200 above it.
    QTest::newRow("wide: letterboxed") << QSize(1600, 400) << QRect(0, 200, 800, 200) << 0.5;
    QTest::newRow("exactly the canvas") << QSize(800, 600) << QRect(0, 0, 800, 600) << 1.0;
}

void tst_QtImageCanvas::fit()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, display);
    QFETCH(double, scale);
    QtImageCanvas canvas;
    canvas.resize(800, 600);
    // The leading :: is needed because QFETCH has declared a local variable named picture, which
    // hides the helper function.
    canvas.setImage(::picture(picture.width(), picture.height()));
    QCOMPARE(canvas.displayRect(), display);
    QCOMPARE(canvas.scale(), scale);
    QVERIFY(canvas.fits());
}

void tst_QtImageCanvas::zoomSteps_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("startScale");
    QTest::addColumn<QList<bool>>("steps"); // true zooms in
    QTest::addColumn<QRect>("display");

    // About the centre (400, 300) of an 800 x 600 canvas.
    QTest::newRow("in from the fit") << QSize(1600, 1200) << 0.0 << QList<bool>{true} << QRect(-40, -30, 880, 660);
    // One step in takes the fitting scale from 0.5 to 0.55, hence 880 x 660 in the row above; a
    // step out must land exactly on the fit again.
    QTest::newRow("in and out again") << QSize(1600, 1200) << 0.0 << QList<bool>{true, false}
                                      << QRect(0, 0, 800, 600);
    // From 9.5 the first step is cut off at 10 and the second changes nothing: 1000 x 10 becomes
    // 10000 x 100, with its left edge at (800 - 10000) / 2 = -4600.
    QTest::newRow("in stops at the top scale") << QSize(1000, 10) << 9.5 << QList<bool>{true, true}
                                               << QRect(-4600, 250, 10000, 100);
    // The lower limit works the same way: 0.052 drops to 0.05 and stays there, so 1000 pixels show
    // as 50.
    QTest::newRow("out stops at the bottom scale") << QSize(1000, 1000) << 0.052 << QList<bool>{false, false}
                                                   << QRect(375, 275, 50, 50);
}

void tst_QtImageCanvas::zoomSteps()
{
    QFETCH(QSize, picture);
    QFETCH(double, startScale);
    QFETCH(QList<bool>, steps);
    QFETCH(QRect, display);
    QtImageCanvas canvas;
    canvas.resize(800, 600);
    canvas.setImage(::picture(picture.width(), picture.height()));
    // A start scale of zero keeps the fit that setImage chose.
    if (startScale > 0)
        canvas.setScale(startScale);
    for (bool in : steps)
        in ? canvas.zoomIn() : canvas.zoomOut();
    QCOMPARE(canvas.displayRect(), display);
}

void tst_QtImageCanvas::noPictureChangesNothing()
{
    QtImageCanvas canvas;
    canvas.resize(800, 600);
    canvas.zoomIn();
    canvas.setScale(2.0);
    canvas.rotateImage();
    QCOMPARE(canvas.scale(), 0.0);
    QVERIFY(canvas.displayRect().isNull());
}

void tst_QtImageCanvas::panningNeverOpensAGap_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("topLeft");

    // At actual size a 1600 x 1200 picture starts at (-400, -300).
    QTest::newRow("inside the slack") << QSize(1600, 1200) << QPoint(100, -50) << QPoint(-300, -350);
    // The picture may move until an edge meets the canvas edge, so the left lies between 800 -
    // 1600 = -800 and 0, and the top between 600 - 1200 = -600 and 0.
    QTest::newRow("past the top-left") << QSize(1600, 1200) << QPoint(1000, 1000) << QPoint(0, 0);
    QTest::newRow("past the bottom-right") << QSize(1600, 1200) << QPoint(-2000, -2000) << QPoint(-800, -600);
    // The 400 high picture fits vertically, so the 300 pixels of vertical drag are ignored and the
    // top stays at (600 - 400) / 2 = 100. Horizontally it goes from -400 to -500.
    QTest::newRow("fitting axis stays centred") << QSize(1600, 400) << QPoint(-100, 300) << QPoint(-500, 100);
}

void tst_QtImageCanvas::panningNeverOpensAGap()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, drag);
    QFETCH(QPoint, topLeft);
    QtImageCanvas canvas;
    canvas.resize(800, 600);
    canvas.setImage(::picture(picture.width(), picture.height()));
    canvas.setScale(1.0);
    QVERIFY(!canvas.fits());
    // Kept to prove that the drag shifts the picture inside the canvas and not the canvas itself.
    const QPoint window = canvas.pos();
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, QPoint(400, 300) + drag, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(400, 300) + drag, Qt::NoButton);
    QCOMPARE(canvas.displayRect().topLeft(), topLeft);
    QCOMPARE(canvas.displayRect().size(), picture);
    QCOMPARE(canvas.pos(), window);
}

void tst_QtImageCanvas::pressOnTheOriginStartsNoDrag()
{
    QtImageCanvas canvas;
    canvas.resize(800, 600);
    canvas.setImage(picture(1600, 1200));
    canvas.setScale(1.0);
    const QRect before = canvas.displayRect();
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
    // There is slack for this move, so an unchanged rectangle shows that no drag was under way.
    sendMouse(&canvas, QEvent::MouseMove, QPoint(100, 100), Qt::LeftButton);
    QCOMPARE(canvas.displayRect(), before);
}

void tst_QtImageCanvas::rotation()
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    // One marked pixel tells a clockwise turn from an anticlockwise one, which the swapped size
    // alone can't.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    QtImageCanvas canvas;
    canvas.resize(1000, 1000);
    canvas.setImage(image);
    canvas.rotateImage();
    // A quarter turn clockwise takes the top-left corner to the top-right.
    QCOMPARE(canvas.displayedImage().size(), QSize(600, 800));
    QCOMPARE(canvas.displayedImage().pixel(599, 0), qRgb(255, 0, 0));
    canvas.setScale(1.0);
    QCOMPARE(canvas.displayRect().size(), QSize(600, 800));
    QCOMPARE(canvas.scale(), 1.0);
}

void tst_QtImageCanvas::hugeZoomDrawsThePartInView()
{
    // Left half red, right half blue; at scale 10 the seam lies mid-canvas.
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    QtImageCanvas canvas;
    canvas.resize(200, 200);
    canvas.setImage(image);
    canvas.setScale(10.0);
    QCOMPARE(canvas.displayRect(), QRect(-4900, -4900, 10000, 10000));
    for (int pass = 0; pass < 2; ++pass) {
        const QImage shown = canvas.grab().toImage();
        // Column 50 shows picture column (50 + 4900) / 10 = 495, left of the seam at 500, and
        // column 150 shows 505, right of it. The second pass repeats the painting with nothing
        // changed in between.
        QCOMPARE(shown.pixel(50, 100), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(150, 100), qRgb(0, 0, 255));
    }
}

QTEST_MAIN(tst_QtImageCanvas)
#include "tst_QtImageCanvas.moc"
