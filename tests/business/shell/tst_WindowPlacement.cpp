/*
 * Checks the rectangles that WindowPlacement computes for the main and the tools window, without
 * opening a window. Three tests run over the same list of screen areas and check rules that must
 * hold on each: staying inside the area, keeping sizes where possible, not overlapping. The others
 * use exact rectangles for single cases such as a window off the edge or a screen too narrow for
 * both. Widths and heights are compared as x + width, so a window at 100 that is 850 wide leaves
 * the space from 950 on free.
 */
#include "business/shell/WindowPlacement.h"

#include <QtTest>

// Placement of the client's windows in the screen's available area, for a
// table of screens from 1280 x 720 up, with task bars at different sides.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowCentredWithin_data() { screens(); }
    void mainWindowCentredWithin();
    void toolsWindowBesideMainWithin_data() { screens(); }
    void toolsWindowBesideMainWithin();
    void smartLayoutFitsBothWindows_data() { screens(); }
    void smartLayoutFitsBothWindows();
    void withinMovesTheLeastDistance_data();
    void withinMovesTheLeastDistance();
    void smallScreenSharesBothMinimums();
    void reopenedBesideTheMainWindow_data();
    void reopenedBesideTheMainWindow();

private:
    static void screens();
};

namespace {

// The main window's normal size and the least width its layout allows.
constexpr int kMainWidth = 850;
constexpr int kMainHeight = 720;
constexpr int kMainMinWidth = 520;

} // namespace

void tst_WindowPlacement::screens()
{
    QTest::addColumn<QRect>("area");
    // The area is what the task bar leaves: 720 less a bar of 40 gives 680.
    QTest::newRow("1280x720, bar at bottom") << QRect(0, 0, 1280, 680);
    QTest::newRow("1280x720, no bar") << QRect(0, 0, 1280, 720);
    QTest::newRow("1280x800, bar at left") << QRect(60, 0, 1220, 800);
    QTest::newRow("1366x768, bar at top") << QRect(0, 40, 1366, 728);
    QTest::newRow("1440x900") << QRect(0, 0, 1440, 860);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040);
    // This area starts at x = 1920, so a calculation that takes the left edge to be 0 fails here.
    QTest::newRow("2560x1440, second screen") << QRect(1920, 0, 2560, 1400);
}

void tst_WindowPlacement::mainWindowCentredWithin()
{
    QFETCH(QRect, area);
    const QRect main = WindowPlacement::centred(QSize(kMainWidth, kMainHeight), area);
    QVERIFY(area.contains(main));
    QCOMPARE(main.width(), kMainWidth);
    // The height gives way where the area is lower: 680 on the first screen, but the full 720
    // where 728 are available.
    QCOMPARE(main.height(), qMin(kMainHeight, area.height()));
    // Centres are whole pixels, so an odd remainder may put them one pixel apart.
    QVERIFY(qAbs(main.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(main.center().y() - area.center().y()) <= 1);
}

void tst_WindowPlacement::toolsWindowBesideMainWithin()
{
    QFETCH(QRect, area);
    const QRect main = WindowPlacement::centred(QSize(kMainWidth, kMainHeight), area);
    // The tools window's first place: 1000 wide, 80 right of the main
    // window's left edge, 30 below the top.
    const QRect wanted(main.x() + 80, area.top() + 30, WindowPlacement::kToolsWidth, area.height() - 60);
    // In an area 1280 wide the main window stands at (1280 - 850) / 2 = 215, so the wanted place
    // runs from 295 to 1295 and is moved left to 280. At 1440 it runs from 375 to 1375 and stays.
    const QRect tools = WindowPlacement::within(wanted, area);
    QVERIFY(area.contains(tools));
    QCOMPARE(tools.size(), wanted.size());
    // The height leaves 30 free at the top and at the bottom, so only the horizontal place may
    // need a correction.
    QCOMPARE(tools.top(), wanted.top());
    if (area.contains(wanted))
        QCOMPARE(tools, wanted);
    else
        QCOMPARE(tools.right(), area.right());
}

void tst_WindowPlacement::smartLayoutFitsBothWindows()
{
    QFETCH(QRect, area);
    const WindowPlacement::SideBySide placed = WindowPlacement::sideBySide(kMainWidth, kMainMinWidth, area);
    QVERIFY(area.contains(placed.main));
    QVERIFY(area.contains(placed.tools));
    // Needed beside the next check: united() gives the bounding rectangle, which two overlapping
    // windows could fill as well.
    QVERIFY(!placed.main.intersects(placed.tools));
    // Together they fill the area, main window at the left.
    QCOMPARE(placed.main.united(placed.tools), area);
    QCOMPARE(placed.main.topLeft(), area.topLeft());
    QVERIFY(placed.main.width() >= kMainMinWidth);
    QVERIFY(placed.tools.width() >= WindowPlacement::kToolsMinWidth);
    // The main window keeps its width where the tools window still has room.
    if (area.width() - kMainWidth >= WindowPlacement::kToolsMinWidth)
        QCOMPARE(placed.main.width(), kMainWidth);
}

void tst_WindowPlacement::withinMovesTheLeastDistance_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("placed");
    // The area is (100, 50) 1000 x 700.
    QTest::newRow("inside stays") << QRect(200, 100, 300, 200) << QRect(200, 100, 300, 200);
    // The area ends at 100 + 1000 = 1100; a width of 300 therefore starts at 800 at the latest.
    // The size is kept.
    QTest::newRow("off the right") << QRect(900, 100, 300, 200) << QRect(800, 100, 300, 200);
    QTest::newRow("off the left and top") << QRect(0, 0, 300, 200) << QRect(100, 50, 300, 200);
    // The area ends at 50 + 700 = 750, so a height of 200 starts at 550 at the latest.
    QTest::newRow("off the bottom") << QRect(200, 700, 300, 200) << QRect(200, 550, 300, 200);
    // What cannot fit is cut to the area's width and put at its left edge; the other direction
    // keeps its place and size.
    QTest::newRow("wider than the area") << QRect(300, 100, 1400, 200) << QRect(100, 100, 1000, 200);
    QTest::newRow("larger every way") << QRect(-50, -50, 2000, 2000) << QRect(100, 50, 1000, 700);
}

void tst_WindowPlacement::withinMovesTheLeastDistance()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::within(wanted, QRect(100, 50, 1000, 700)), placed);
}

void tst_WindowPlacement::smallScreenSharesBothMinimums()
{
    // Too narrow for both minimums: still side by side, nothing covered.
    const QRect area(0, 0, 1000, 700);
    const WindowPlacement::SideBySide placed = WindowPlacement::sideBySide(kMainWidth, kMainMinWidth, area);
    QVERIFY(!placed.main.intersects(placed.tools));
    QCOMPARE(placed.main.united(placed.tools), area);
    // The width is shared in the ratio of the two minimums, so both windows fall below their
    // minimum by the same proportion; the whole-number division rounds the main window's part
    // down.
    QCOMPARE(placed.main.width(), 1000 * kMainMinWidth / (kMainMinWidth + WindowPlacement::kToolsMinWidth));
}

void tst_WindowPlacement::reopenedBesideTheMainWindow_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("placed");

    const QRect wide(0, 0, 1920, 1040);
    // The main window ends at 950 and leaves 970, enough for 900, so the window goes there with
    // its top level with the main window's.
    QTest::newRow("room at the right") << wide << QRect(100, 100, 850, 720) << QSize(900, 800)
                                       << QRect(950, 100, 900, 800);
    // The main window ends at 1850, which leaves only 70 at the right; at the left the window ends
    // where the main window begins, 1000 - 900 = 100.
    QTest::newRow("room only at the left") << wide << QRect(1000, 100, 850, 720) << QSize(900, 800)
                                           << QRect(100, 100, 900, 800);
    // The sides offer 100 and 1600 - 950 = 650; the wider one is taken and the width cut from 1000
    // to 650.
    QTest::newRow("narrowed into the wider side") << QRect(0, 0, 1600, 900) << QRect(100, 90, 850, 720)
                                                  << QSize(1000, 800) << QRect(950, 90, 650, 800);
    // The main window ends at 3625 and the area at 4480, which leaves 855. The height is kept by
    // moving the top up to 1400 - 1340 = 60.
    QTest::newRow("taller than the room below the main window's top")
            << QRect(1920, 0, 2560, 1400) << QRect(2775, 340, 850, 720) << QSize(1000, 1340)
            << QRect(3625, 60, 855, 1340);
    // 1280 x 1024, the main window centred: too little room at either side.
    QTest::newRow("no room at the sides: below the title bar")
            << QRect(0, 0, 1280, 1024) << QRect(215, 152, 850, 720) << QSize(1000, 964)
            << QRect(280, 178, 1000, 846);
    // Only 1024 - 826 = 198 are free below the title bar but 800 above it, so the window goes
    // above and its height is cut to 800. In the row before, the bar ends at 152 + 26 = 178 and
    // leaves 846 below.
    QTest::newRow("main window low: above its title bar")
            << QRect(0, 0, 1280, 1024) << QRect(215, 800, 850, 720) << QSize(1000, 964)
            << QRect(280, 0, 1000, 800);
}

void tst_WindowPlacement::reopenedBesideTheMainWindow()
{
    QFETCH(QRect, area);
    QFETCH(QRect, main);
    QFETCH(QSize, wanted);
    QFETCH(QRect, placed);
    const QRect titleBar(main.topLeft(), QSize(main.width(), 26));
    const QRect result = WindowPlacement::beside(wanted, main, titleBar, area);
    QCOMPARE(result, placed);
    QVERIFY(area.contains(result));
    // Covering the main window's body is allowed when the sides are too narrow, but its title bar
    // must stay free so that the window can still be reached.
    QVERIFY(!result.intersects(titleBar));
}

QTEST_GUILESS_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
