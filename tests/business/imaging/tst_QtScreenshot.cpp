/*
 * Drives the screenshot overlay against a synthetic 800 x 600 desktop, so that expected positions
 * and colours are known to the pixel. Mouse events are sent straight to the overlay widget, tools
 * and commands are clicked on its tool bar, and the outcome is read back through the overlay's
 * context: state, selection, layers and the composed picture. Most tests must first select an
 * area, by a click or a drag, before a tool can be used. An overlay either deletes itself on close
 * and is watched through a QPointer, or has that switched off and belongs to a QScopedPointer.
 */
#include "business/imaging/QtScreenshot.h"

#include "business/imaging/QtDrawingWidget.h"
#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/QtScreeshotMenus.h"
#include "business/imaging/QtTextWidget.h"
#include "business/imaging/ScreenshotContext.h"
#include "platform/os/KXScreenSource.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QRgb kDesktop = qRgb(0, 0, 255);
const QRgb kWindow = qRgb(0, 200, 0);
// QRect counts its last pixel as inside, so right() is 399 and bottom() is 299, not 400 and 300.
// Several expected values below depend on that difference of one.
const QRect kWindowRect(100, 100, 300, 200);
const QRect kChecker(120, 120, 60, 60); // black and white pixels, averaging grey

// A desktop of one window over a blue background, the pointer on it.
class FakeScreen : public KXScreenSource
{
public:
    QImage grabDesktop() const override
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(kDesktop);
        // The bounds are inclusive because of QRect's right() and bottom(). With < the last column
        // and row would stay blue.
        for (int y = kWindowRect.top(); y <= kWindowRect.bottom(); ++y) {
            for (int x = kWindowRect.left(); x <= kWindowRect.right(); ++x)
                image.setPixel(x, y, kWindow);
        }
        // Drawn after the window, which would otherwise paint over it. Pixels with an odd
        // coordinate sum are white: (121,120) gives 241 and is white, (150,150) gives 300 and is
        // black.
        for (int y = kChecker.top(); y <= kChecker.bottom(); ++y) {
            for (int x = kChecker.left(); x <= kChecker.right(); ++x)
                image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
        return image;
    }
    QVector<KXDesktopWindow> topLevelWindows() const override
    {
        KXDesktopWindow window;
        window.rect = kWindowRect;
        KXDesktopWindow desktop;
        desktop.rect = QRect(0, 0, 800, 600);
        // Both rectangles contain the pointer. The smaller window is listed first, and the tests
        // expect that one to be framed, not the desktop.
        return {window, desktop};
    }
    QPoint cursorPosition() const override { return QPoint(150, 150); }
};

// Sends one left-button event in the form Qt itself uses. Delivery is synchronous, so a test can
// check the overlay's state on the next line without running the event loop.
void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos, bool held = true)
{
    // In Qt a move has no causing button; a held button shows up in buttons() alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // buttons() describes the state after the event, so a press already includes the left button
    // and a release no longer does. Passing held as false gives a hovering move.
    const Qt::MouseButtons buttons = held && type != QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Goes through the midpoint, so the widget sees two moves between press and release. A drag from
// (250,120) to (350,180) passes (300,150).
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, (from + to) / 2);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// The ids in the tool group are the context's state values, so one number picks the button and
// checks the result. Clicking a tool that is already checked switches it off instead. A failed
// QCOMPARE here leaves this helper, not the calling test.
void chooseTool(QtScreenshot *overlay, int state)
{
    overlay->toolBar()->toolGroup()->button(state)->click();
    QCOMPARE(overlay->context().state(), state);
}

// The tolerance holds for each channel by itself, not for the sum. With 40, a red of 251 accepts
// 211 and more. Alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Looks for annotation red. The window's green has no red in it and the checker's white has a
// green of 255, so neither counts. The area must be in the picture's own coordinates and lie
// inside it.
bool anyReddish(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 150 && qGreen(pixel) < 150)
                return true;
        }
    }
    return false;
}

// Searches by Qt object name through all descendants of the tool bar and gives null when nothing
// matches. The callers click the result directly, so the names here must follow those of the tool
// bar's buttons.
QToolButton *toolButton(QtScreenshot *overlay, const char *name)
{
    return overlay->toolBar()->findChild<QToolButton *>(QLatin1String(name));
}

} // namespace

class tst_QtScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowUnderThePointerIsFramedAtStart();
    void annotatedCaptureComposesTheSelection();
    void dragSelectsTheDraggedRectangle_data();
    void dragSelectsTheDraggedRectangle();
    void toolBarPlacement_data();
    void toolBarPlacement();
    void captureReturnsThePictureOrNothing();
    void shapeLayersStartInsideTheSelection();
    void textBoxesOpenAndCloseByClicks();
    void saving_data();
    void saving();

private:
    // Shared by the rows of saving(), which therefore write under different names. It is removed
    // together with the test object.
    QTemporaryDir m_dir;
};

void tst_QtScreenshot::initTestCase()
{
    // Sends QStandardPaths to test locations, so that the user's own folders are not used. It has
    // to come before the first overlay is made.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_QtScreenshot::windowUnderThePointerIsFramedAtStart()
{
    // The FakeScreen is a temporary that ends with this statement, so the overlay has to take what
    // it needs from it while it is being constructed.
    auto *overlay = new QtScreenshot(FakeScreen());
    QPointer<QtScreenshot> guard(overlay);
    QCOMPARE(*overlay->context().windowRect(), kWindowRect);
    // The window is framed as a proposal only. Nothing is selected, and the tool bar stays hidden,
    // until the mouse is used.
    QVERIFY(!overlay->context().selection()->isValid());
    QCOMPARE(QtScreenshot::running(), overlay);
    QVERIFY(!overlay->toolBar()->isVisible());
    overlay->close();
    // Deletion after close() is deferred, so the event loop has to turn before the guard becomes
    // null.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!QtScreenshot::running());
}

void tst_QtScreenshot::annotatedCaptureComposesTheSelection()
{
    auto *overlay = new QtScreenshot(FakeScreen());
    QPointer<QtScreenshot> guard(overlay);
    ScreenshotContext &context = overlay->context();

    // A click without a drag takes the window under the pointer.
    mouse(overlay, QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(overlay, QEvent::MouseButtonRelease, QPoint(150, 150));
    QCOMPARE(context.state(), int(ScreenshotContext::Moving));
    QCOMPARE(*context.selection(), kWindowRect);
    QVERIFY(overlay->toolBar()->isVisible());
    QCOMPARE(overlay->sizeLabel()->text(), QStringLiteral("300×200"));

    chooseTool(overlay, ScreenshotContext::Rectangle);
    drag(overlay, QPoint(250, 120), QPoint(350, 180));
    // The stroke lies within the checker, which spans 120 to 179 both ways, so the brush averages
    // black and white pixels.
    chooseTool(overlay, ScreenshotContext::Mosaic);
    drag(overlay, QPoint(150, 150), QPoint(160, 150));
    chooseTool(overlay, ScreenshotContext::Text);
    mouse(overlay, QEvent::MouseButtonPress, QPoint(300, 240));
    mouse(overlay, QEvent::MouseButtonRelease, QPoint(300, 240));
    auto *text = qobject_cast<QtTextWidget *>(context.layers()->last());
    QVERIFY(text);
    // A new box opens with its top left corner at the click and is 25 x 40 where there is room; it
    // grows with the typing.
    QCOMPARE(text->geometry(), QRect(300, 240, 25, 40));
    QTest::keyClicks(text, QStringLiteral("Hello"));
    QVERIFY(text->width() > 25);
    // The composed picture starts at the selection's corner, so the box at (300,240) is found at
    // (200,140). The area is kept now because undo takes the box away.
    const QRect textArea = text->geometry().translated(-kWindowRect.topLeft());
    // Shows that the text is drawn in red at this place. Without this the later check that no red
    // is left there would prove nothing.
    QVERIFY(anyReddish(context.compose().toImage(), textArea));
    QCOMPARE(context.layers()->size(), 3);

    toolButton(overlay, "toolButtonUndo")->click();
    QCOMPARE(context.layers()->size(), 2);
    // Undo removes the last layer and releases the tool button, but the state stays on Text
    // because two layers remain.
    QVERIFY(!overlay->toolBar()->toolGroup()->checkedButton());
    QCOMPARE(context.state(), int(ScreenshotContext::Text));

    toolButton(overlay, "toolButtonFinish")->click();
    // Fetched before the event loop turns again: the overlay is deleted at the QTRY_VERIFY below,
    // while the shared pointer keeps the picture alive.
    const std::shared_ptr<QPixmap> result = context.result();
    QVERIFY(result);
    const QImage picture = result->toImage();
    QCOMPARE(picture.size(), kWindowRect.size());
    const QPoint origin = kWindowRect.topLeft();
    // The rectangle's left side in the palette's red, the mosaic as the
    // grey average of its black and white cell, the undone text gone, the
    // rest the window itself.
    QVERIFY(near(picture.pixel(QPoint(250, 150) - origin), qRgb(251, 56, 56), 40));
    QVERIFY(near(picture.pixel(QPoint(150, 150) - origin), qRgb(127, 127, 127), 1));
    // Coordinate sums 300 and 310 are even, so both sampled pixels were black before the mosaic. A
    // value near 127, half of 255, can come only from averaging.
    QVERIFY(near(picture.pixel(QPoint(158, 152) - origin), qRgb(127, 127, 127), 1));
    QVERIFY(!anyReddish(picture, textArea));
    QCOMPARE(picture.pixel(QPoint(380, 280) - origin), kWindow);
    QCOMPARE(picture.pixel(QPoint(121, 120) - origin), qRgb(255, 255, 255)); // outside the brush
    QTRY_VERIFY(guard.isNull());
}

void tst_QtScreenshot::dragSelectsTheDraggedRectangle_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selection");

    // The end point is exclusive: 60 - 10 gives a width of 50 and 90 - 20 a height of 70. QRect
    // built from the two corner points would give 51 x 71.
    QTest::newRow("down and right") << QPoint(10, 20) << QPoint(60, 90) << QRect(10, 20, 50, 70);
    QTest::newRow("up and left, normalised") << QPoint(60, 90) << QPoint(10, 20) << QRect(10, 20, 50, 70);
    // Both points have x 150, so the width is 0 although the height is 100. An empty rectangle
    // counts as a click.
    QTest::newRow("zero width takes the window") << QPoint(150, 150) << QPoint(150, 250) << kWindowRect;
}

void tst_QtScreenshot::dragSelectsTheDraggedRectangle()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, selection);
    QScopedPointer<QtScreenshot> overlay(new QtScreenshot(FakeScreen()));
    // The scoped pointer owns the overlay. If closing deleted it as well, it would be deleted
    // twice.
    overlay->setAttribute(Qt::WA_DeleteOnClose, false);
    drag(overlay.data(), from, to);
    QCOMPARE(*overlay->context().selection(), selection);
    QCOMPARE(overlay->context().state(), int(ScreenshotContext::Moving));
    // Undo goes back to choosing, with nothing selected or framed.
    toolButton(overlay.data(), "toolButtonUndo")->click();
    QCOMPARE(overlay->context().state(), int(ScreenshotContext::Selecting));
    QVERIFY(!overlay->context().selection()->isValid());
    QVERIFY(!overlay->context().windowRect()->isValid());
}

// The tool bar's right edge follows the selection's: right() is 599, and 599 - 300 gives x 299.
// Below, y is bottom() plus the gap, 199 + 6 = 205. The label column holds a final position only
// in the last row; a y above the selection tells the test to work it out from the label's height.
void tst_QtScreenshot::toolBarPlacement_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("toolBar");
    QTest::addColumn<QPoint>("label");

    // The tool bar is 300 x 60 and sits 6 pixels off the selection.
    QTest::newRow("below") << QRect(400, 100, 200, 100) << QPoint(299, 205) << QPoint(400, 100 - 1);
    // Below would need 579 + 6 + 60 = 645 pixels of a 600 pixel screen, so the bar goes above: 500
    // - 6 - 60 = 434.
    QTest::newRow("above near the bottom") << QRect(400, 500, 200, 80) << QPoint(299, 434) << QPoint(400, 500 - 1);
    // There is no room below or above, so the bar lies on the selection at y 0.
    QTest::newRow("inside when full height") << QRect(400, 0, 200, 600) << QPoint(299, 0) << QPoint(400, 0);
}

void tst_QtScreenshot::toolBarPlacement()
{
    QFETCH(QRect, selection);
    QFETCH(QPoint, toolBar);
    QFETCH(QPoint, label);
    QScopedPointer<QtScreenshot> overlay(new QtScreenshot(FakeScreen()));
    overlay->setAttribute(Qt::WA_DeleteOnClose, false);
    // The end is top left plus the full size, because the end point is exclusive; bottomRight()
    // would select one pixel less each way.
    drag(overlay.data(), selection.topLeft(), selection.topLeft() + QPoint(selection.width(), selection.height()));
    QCOMPARE(*overlay->context().selection(), selection);
    QCOMPARE(overlay->toolBar()->pos(), toolBar);
    // The size label sits on the selection's top edge, inside it at the top.
    const QPoint expected = label.y() < selection.top() ? QPoint(label.x(), selection.top() - overlay->sizeLabel()->height())
                                                        : label;
    QCOMPARE(overlay->sizeLabel()->pos(), expected);
}

// capture() blocks until the overlay is finished or cancelled. The test therefore acts from a zero
// timer queued beforehand, which fires inside that wait.
void tst_QtScreenshot::captureReturnsThePictureOrNothing()
{
    const FakeScreen screen;
    // Starts non-null, so the null found afterwards proves that the nested call ran and was
    // refused.
    std::shared_ptr<QPixmap> nested = std::make_shared<QPixmap>();
    QTimer::singleShot(0, [&] {
        QtScreenshot *overlay = QtScreenshot::running();
        QVERIFY(overlay);
        nested = QtScreenshot::capture(screen); // a second capture while one is open
        QTest::keyClick(overlay, Qt::Key_Escape);
    });
    QVERIFY(!QtScreenshot::capture(screen));
    QVERIFY(!nested);
    QTRY_VERIFY(!QtScreenshot::running()); // the closed overlay is deleted later

    QTimer::singleShot(0, [] {
        QtScreenshot *overlay = QtScreenshot::running();
        QVERIFY(overlay);
        mouse(overlay, QEvent::MouseButtonPress, QPoint(150, 150));
        mouse(overlay, QEvent::MouseButtonRelease, QPoint(150, 150));
        toolButton(overlay, "toolButtonFinish")->click();
    });
    const std::shared_ptr<QPixmap> picture = QtScreenshot::capture(screen);
    QVERIFY(picture);
    QCOMPARE(picture->size(), kWindowRect.size());
    // Pixel (10,10) is (110,110) on the desktop, inside the window but before the checker begins
    // at 120.
    QCOMPARE(picture->toImage().pixel(10, 10), kWindow);
    QTRY_VERIFY(!QtScreenshot::running());

    class NoDisplay : public FakeScreen
    {
    public:
        QImage grabDesktop() const override { return QImage(); }
    };
    // Must be announced before the call. QtTest also fails the test if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "no desktop picture to capture from");
    // No timer is queued this time, so the call has to return by itself instead of waiting for a
    // user.
    QVERIFY(!QtScreenshot::capture(NoDisplay()));
}

void tst_QtScreenshot::shapeLayersStartInsideTheSelection()
{
    QScopedPointer<QtScreenshot> overlay(new QtScreenshot(FakeScreen()));
    overlay->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenshotContext &context = overlay->context();
    mouse(overlay.data(), QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(overlay.data(), QEvent::MouseButtonRelease, QPoint(150, 150));
    chooseTool(overlay.data(), ScreenshotContext::Arrow);

    mouse(overlay.data(), QEvent::MouseButtonPress, QPoint(200, 200));
    mouse(overlay.data(), QEvent::MouseButtonRelease, QPoint(200, 200));
    QVERIFY(context.layers()->isEmpty()); // a click draws nothing

    mouse(overlay.data(), QEvent::MouseButtonPress, QPoint(50, 50));
    mouse(overlay.data(), QEvent::MouseMove, QPoint(80, 80)); // still outside
    QVERIFY(context.layers()->isEmpty());
    // The press at (50,50) lay outside the selection, so the layer begins at this first move
    // inside it, and (150,160) becomes the arrow's start.
    mouse(overlay.data(), QEvent::MouseMove, QPoint(150, 160));
    mouse(overlay.data(), QEvent::MouseMove, QPoint(250, 200));
    mouse(overlay.data(), QEvent::MouseButtonRelease, QPoint(250, 200));
    QCOMPARE(context.layers()->size(), 1);
    auto *arrow = qobject_cast<QtDrawingWidget *>(context.layers()->first());
    QVERIFY(arrow);
    QCOMPARE(arrow->tool(), int(ScreenshotContext::Arrow));
    // Moves replace the end point instead of adding to the list, so an arrow keeps two points.
    QCOMPARE(arrow->points(), (QList<QPoint>{QPoint(150, 160), QPoint(250, 200)}));

    // Switching the tool off with a layer left keeps the state; undo of the
    // last layer goes back to adjusting the area.
    overlay->toolBar()->toolGroup()->button(ScreenshotContext::Arrow)->click();
    QCOMPARE(context.state(), int(ScreenshotContext::Arrow));
    toolButton(overlay.data(), "toolButtonUndo")->click();
    QCOMPARE(context.state(), int(ScreenshotContext::Moving));
}

void tst_QtScreenshot::textBoxesOpenAndCloseByClicks()
{
    QScopedPointer<QtScreenshot> overlay(new QtScreenshot(FakeScreen()));
    overlay->setAttribute(Qt::WA_DeleteOnClose, false);
    ScreenshotContext &context = overlay->context();
    mouse(overlay.data(), QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(overlay.data(), QEvent::MouseButtonRelease, QPoint(150, 150));
    chooseTool(overlay.data(), ScreenshotContext::Text);
    const auto click = [&overlay](const QPoint &at) {
        mouse(overlay.data(), QEvent::MouseButtonPress, at);
        mouse(overlay.data(), QEvent::MouseButtonRelease, at);
    };

    click(QPoint(390, 280)); // near the corner: smaller than 25 x 40
    QCOMPARE(context.layers()->size(), 1);
    // The box is cut to the space left up to right() and bottom(): 399 - 390 = 9 and 299 - 280 =
    // 19.
    QCOMPARE(context.layers()->first()->geometry(), QRect(390, 280, 9, 19));
    click(QPoint(200, 200)); // ends the editing; the empty box goes
    QVERIFY(context.layers()->isEmpty());
    click(QPoint(200, 200)); // opens a new one
    QCOMPARE(context.layers()->size(), 1);
    auto *box = qobject_cast<QtTextWidget *>(context.layers()->first());
    QTest::keyClicks(box, QStringLiteral("   "));
    click(QPoint(300, 250)); // white space only counts as empty
    QVERIFY(context.layers()->isEmpty());

    click(QPoint(200, 200));
    // Fetched anew, since the earlier box has left the layers and its pointer must not be used any
    // more.
    box = qobject_cast<QtTextWidget *>(context.layers()->first());
    QTest::keyClicks(box, QStringLiteral("ok"));
    chooseTool(overlay.data(), ScreenshotContext::Rectangle); // leaving keeps a box with text
    QCOMPARE(context.layers()->size(), 1);
    // A finished box lets clicks through to the overlay, so that other tools can work on top of
    // it.
    QVERIFY(box->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_QtScreenshot::saving_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // empty: the write fails
    QTest::addColumn<bool>("reported");

    QTest::newRow("no suffix: png added") << "shot" << "shot.png" << false;
    QTest::newRow("png suffix kept") << "kept.png" << "kept.png" << false;
    QTest::newRow("jpg suffix kept") << "photo.jpg" << "photo.jpg" << false;
    QTest::newRow("unknown suffix") << "shot.xyz" << "" << true;
    QTest::newRow("missing folder") << "missing/shot.png" << "" << true;
    QTest::newRow("cancelled") << "" << "" << false;
}

void tst_QtScreenshot::saving()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, reported);
    QScopedPointer<QtScreenshot> overlay(new QtScreenshot(FakeScreen()));
    overlay->setAttribute(Qt::WA_DeleteOnClose, false);
    mouse(overlay.data(), QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(overlay.data(), QEvent::MouseButtonRelease, QPoint(150, 150));
    QString filter;
    QString proposed;
    // Takes the place of the file dialog. It runs during the click on save, so the captured locals
    // are still alive; an empty string stands for cancelling.
    overlay->toolBar()->setSaveNameAsker([&](QWidget *, const QString &, const QString &start, const QString &offered) {
        filter = offered;
        proposed = start;
        return chosen.isEmpty() ? QString() : m_dir.filePath(chosen);
    });
    QStringList failures;
    overlay->toolBar()->setFailureReporter([&failures](QWidget *, const QString &text) { failures << text; });
    toolButton(overlay.data(), "toolButtonSave")->click();
    QCOMPARE(filter, QStringLiteral("PNG (*.png)"));
    QVERIFY(proposed.contains(QStringLiteral("/截图")));
    QVERIFY(QtScreeshotMenus::defaultSaveName(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)))
                .endsWith(QStringLiteral("/截图2024-05-06-07-08-09")));
    // Cancelling writes nothing and reports nothing, while an unknown suffix or a missing folder
    // has to be reported.
    QCOMPARE(!failures.isEmpty(), reported);
    // Reading the file back shows that it exists, can be decoded and has the selection's 300 x 200
    // pixels.
    if (!written.isEmpty())
        QCOMPARE(QImage(m_dir.filePath(written)).size(), kWindowRect.size());
    QVERIFY(overlay->isVisible()); // saving leaves the capture open
}

QTEST_MAIN(tst_QtScreenshot)
#include "tst_QtScreenshot.moc"
