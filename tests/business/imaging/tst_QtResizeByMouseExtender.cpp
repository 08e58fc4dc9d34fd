/*
 * Checks the helper that lets a widget, or a rectangle drawn on one, be resized by dragging its
 * edges. Some tests ask hitTest directly which region a screen point belongs to; the others send
 * mouse moves and look at the cursor, the geometry and the moves that still reach the widget. A
 * drag takes its region from the last move made without the button, so the tests hover first and
 * then move with the button held.
 */
#include "business/imaging/QtResizeByMouseExtender.h"

#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace {

// Counts the moves that get through to the widget, which shows whether the extender held an event
// back or passed it on.
class MoveCounter : public QWidget
{
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

// A move at a screen position, with or without the left button held.
void moveTo(QWidget *widget, const QPoint &screen, bool leftHeld)
{
    // The event carries both the local and the screen position, so the widget's current place on
    // the screen is taken into account even after a resize.
    QMouseEvent event(QEvent::MouseMove, widget->mapFromGlobal(screen), screen, Qt::NoButton,
                      leftHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// The test data tables store regions in QVariant, which needs the enum to be known as a metatype.
Q_DECLARE_METATYPE(QtResizeByMouseExtender::Region)

class tst_QtResizeByMouseExtender : public QObject
{
    Q_OBJECT
private slots:
    void widgetBands_data();
    void widgetBands();
    void narrowRectangleBands_data();
    void narrowRectangleBands();
    void hoverShowsResizeCursorAndHidesTheMove();
    void bottomEdgeResizesFromTheMinimumUp();
    void pressOutsideTheBandsResizesNothing();
    void rectangleModeResizesTheSharedRectangle();
    void switchedOffLeavesCursorAndSize();
};

void tst_QtResizeByMouseExtender::widgetBands_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QtResizeByMouseExtender::Region>("region");

    // The window covers (100, 100) to (299, 199) on the screen.
    QTest::newRow("top-left corner") << QPoint(100, 100) << QtResizeByMouseExtender::TopLeft;
    // The bands are 5 pixels deep: columns and rows 100 to 104 form this corner, and column 105
    // already belongs to the top edge alone.
    QTest::newRow("top-left, inner edge") << QPoint(104, 104) << QtResizeByMouseExtender::TopLeft;
    QTest::newRow("top, beside the corner") << QPoint(105, 104) << QtResizeByMouseExtender::Top;
    QTest::newRow("bottom-right corner") << QPoint(299, 199) << QtResizeByMouseExtender::BottomRight;
    QTest::newRow("bottom-left corner") << QPoint(100, 199) << QtResizeByMouseExtender::BottomLeft;
    QTest::newRow("top-right corner") << QPoint(299, 100) << QtResizeByMouseExtender::TopRight;
    QTest::newRow("left edge") << QPoint(102, 150) << QtResizeByMouseExtender::Left;
    QTest::newRow("right edge") << QPoint(297, 150) << QtResizeByMouseExtender::Right;
    QTest::newRow("bottom edge") << QPoint(200, 195) << QtResizeByMouseExtender::Bottom;
    // The bottom band covers rows 195 to 199, so (105, 194) is the first point clear of both the
    // left and the bottom band.
    QTest::newRow("just inside the bands") << QPoint(105, 194) << QtResizeByMouseExtender::None;
    QTest::newRow("outside the window") << QPoint(99, 150) << QtResizeByMouseExtender::None;
}

void tst_QtResizeByMouseExtender::widgetBands()
{
    QFETCH(QPoint, point);
    QFETCH(QtResizeByMouseExtender::Region, region);
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    QtResizeByMouseExtender extender(&window);
    QCOMPARE(extender.hitTest(point, false), region);
}

void tst_QtResizeByMouseExtender::narrowRectangleBands_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QtResizeByMouseExtender::Region>("region");

    // A rectangle 6 wide: the left and right bands overlap, the zone order
    // decides; the edge zones test only the coordinate across the edge.
    QTest::newRow("overlap: left wins") << QPoint(13, 20) << QtResizeByMouseExtender::Left;
    // The rectangle covers columns 10 to 15, so the left band is 10 to 14 and the right band 11 to
    // 15. Column 13 is in both; the left side wins at the top and along the edge, but the right
    // side wins at the bottom.
    QTest::newRow("overlap at the top: top-left wins") << QPoint(13, 12) << QtResizeByMouseExtender::TopLeft;
    QTest::newRow("overlap at the bottom: bottom-right wins") << QPoint(13, 28) << QtResizeByMouseExtender::BottomRight;
    // Column 15 lies just past the left band, so no overlap has to be settled.
    QTest::newRow("only the right band") << QPoint(15, 20) << QtResizeByMouseExtender::Right;
    // The rectangle ends at row 29, yet row 50 still counts as left because the column alone is
    // tested.
    QTest::newRow("level with a band, past its end") << QPoint(12, 50) << QtResizeByMouseExtender::Left;
}

void tst_QtResizeByMouseExtender::narrowRectangleBands()
{
    QFETCH(QPoint, point);
    QFETCH(QtResizeByMouseExtender::Region, region);
    QWidget overlay;
    overlay.setGeometry(0, 0, 400, 300);
    QtResizeByMouseExtender extender(&overlay, std::make_shared<QRect>(10, 10, 6, 20));
    QCOMPARE(extender.hitTest(point, false), region);
}

void tst_QtResizeByMouseExtender::hoverShowsResizeCursorAndHidesTheMove()
{
    MoveCounter window;
    window.setGeometry(100, 100, 200, 100);
    // Set before the extender exists, so that leaving the band can be seen to bring back the
    // widget's own cursor.
    window.setCursor(Qt::ClosedHandCursor);
    QtResizeByMouseExtender extender(&window);
    moveTo(&window, QPoint(200, 198), false);
    QCOMPARE(window.cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(window.moves, 0);
    moveTo(&window, QPoint(200, 150), false);
    QCOMPARE(window.cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(window.moves, 1);
}

void tst_QtResizeByMouseExtender::bottomEdgeResizesFromTheMinimumUp()
{
    QWidget window;
    window.setMinimumSize(50, 40);
    window.setGeometry(100, 100, 200, 100);
    QtResizeByMouseExtender extender(&window);
    QSignalSpy resized(&extender, &QtResizeByMouseExtender::resized);
    // Hovering over the bottom row selects the edge that the following held moves will drag.
    moveTo(&window, QPoint(200, 199), false);
    // Goes from 300 down to 40 in steps of 13, which is 21 heights and ends exactly on the
    // minimum. None equals the height before it, so more than 20 resized signals are expected.
    for (int height = 300; height >= 40; height -= 13) {
        moveTo(&window, QPoint(200, 100 + height), true);
        QCOMPARE(window.height(), height);
    }
    moveTo(&window, QPoint(200, 100 + 39), true); // below the minimum: stays
    QVERIFY(window.height() >= 40);
    QVERIFY(resized.count() > 20);
}

void tst_QtResizeByMouseExtender::pressOutsideTheBandsResizesNothing()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    QtResizeByMouseExtender extender(&window);
    // This hover is inside the bands and selects no region. The held moves that follow cross the
    // bottom band, but a region isn't picked up while the button is down.
    moveTo(&window, QPoint(200, 150), false);
    moveTo(&window, QPoint(200, 198), true);
    moveTo(&window, QPoint(200, 260), true);
    QCOMPARE(window.geometry(), QRect(100, 100, 200, 100));
}

void tst_QtResizeByMouseExtender::rectangleModeResizesTheSharedRectangle()
{
    QWidget overlay;
    overlay.setGeometry(0, 0, 400, 300);
    // The rectangle is shared with the extender, so its changes can be read here directly. It ends
    // at (149, 129), and that corner must stay fixed while the top-left one is dragged.
    const auto selection = std::make_shared<QRect>(50, 50, 100, 80);
    QtResizeByMouseExtender extender(&overlay, selection);
    moveTo(&overlay, QPoint(50, 50), false);    // top-left corner
    moveTo(&overlay, QPoint(30, 20), true);
    QCOMPARE(*selection, QRect(QPoint(30, 20), QPoint(149, 129)));
    // A left edge at 140 would leave 149 - 140 + 1 = 10 columns, so the edge stays at 30.
    moveTo(&overlay, QPoint(140, 20), true);    // narrower than 16: that axis stays
    QCOMPARE(selection->left(), 30);
}

void tst_QtResizeByMouseExtender::switchedOffLeavesCursorAndSize()
{
    MoveCounter window;
    window.setGeometry(100, 100, 200, 100);
    window.setCursor(Qt::ClosedHandCursor);
    QtResizeByMouseExtender extender(&window);
    extender.setEnabled(false);
    moveTo(&window, QPoint(200, 198), false);
    moveTo(&window, QPoint(200, 260), true);
    QCOMPARE(window.cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(window.geometry(), QRect(100, 100, 200, 100));
    // Both moves reach the widget, including the one over the bottom band that an enabled extender
    // would have held back.
    QCOMPARE(window.moves, 2);
}

QTEST_MAIN(tst_QtResizeByMouseExtender)
#include "tst_QtResizeByMouseExtender.moc"
