/*
 * Drives a frameless dialog with synthetic mouse and key events and checks its parts, dragging,
 * resizing at the border, maximising, minimum size and the ways it ends. init() shows a fresh
 * dialog at a fixed place before each test and cleanup() deletes it, so the tests can use literal
 * global coordinates. mouse() turns such a point into an event for the dialog or its title frame;
 * a drag is a press, then moves, then a release. With zoom on, a move ahead of the press selects
 * the edge to resize. The last test works on a dialog of its own.
 */
#include "ui/CKXDialogBase.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Sends a mouse event with a global position straight to the dialog, as the
// window system would deliver it.
void mouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    // Moves report the button as held even when no press came before, so the dialog cannot tell a
    // drag from a hover by buttons() here; it has to remember the press and the release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The local position is worked out anew for each event, because the dialog may have moved
    // since the last one. Like real move events, these name no button as their cause.
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class tst_CKXDialogBase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void partsAndObjectNames();
    void dragWithZoomOff();
    void borderBandDecidesResizeOrDrag_data();
    void borderBandDecidesResizeOrDrag();
    void leftEdgeStopsAtMinimumWidth();
    void dragKeepsTopLeftOnScreen();
    void maximiseTwiceRestores();
    void resetMinimumSize_data();
    void resetMinimumSize();
    void endingMakesEarlierAnswersStale_data();
    void endingMakesEarlierAnswersStale();

private:
    CKXDialogBase *m_dialog = nullptr;
};

void tst_CKXDialogBase::init()
{
    m_dialog = new CKXDialogBase;
    m_dialog->setGeometry(100, 100, 300, 200);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    // The coordinates in the tests rest on this exact rectangle, so a window system that places
    // the dialog elsewhere is caught here and not as an odd failure later.
    QCOMPARE(m_dialog->geometry(), QRect(100, 100, 300, 200));
}

void tst_CKXDialogBase::cleanup()
{
    // Closing only hides the dialog, so it has to be deleted by hand after each test.
    delete m_dialog;
    m_dialog = nullptr;
}

void tst_CKXDialogBase::partsAndObjectNames()
{
    QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    for (const char *name : {"dialogbase_titleBackground", "dialogbase_titleText", "dialogbase_btnClose",
                             "dialogbase_btnMin", "dialogbase_btnMax", "dialogbase_contentBackground"}) {
        // Stops at the first name not found, so the lookups further down can use their results
        // without a null check.
        QVERIFY2(m_dialog->findChild<QWidget *>(QLatin1String(name)), name);
    }
    QCOMPARE(m_dialog->getParent()->objectName(), QStringLiteral("dialogbase_contentBackground"));
    // Both buttons exist from the start but stay hidden until they are asked for.
    QVERIFY(!m_dialog->findChild<QWidget *>(QStringLiteral("dialogbase_btnMin"))->isVisible());
    QVERIFY(!m_dialog->findChild<QWidget *>(QStringLiteral("dialogbase_btnMax"))->isVisible());
    m_dialog->ShowMinAndMaxButton(true);
    QVERIFY(m_dialog->findChild<QWidget *>(QStringLiteral("dialogbase_btnMax"))->isVisible());
    m_dialog->setTitle(QStringLiteral("标题"));
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(), QStringLiteral("标题"));
    QCOMPARE(m_dialog->getClose()->toolTip(), QStringLiteral("关闭"));

    QTest::mouseClick(static_cast<QPushButton *>(m_dialog->getClose()), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible()); // hidden, not deleted
}

void tst_CKXDialogBase::dragWithZoomOff()
{
    const Qt::CursorShape before = m_dialog->cursor().shape();
    // Zoom off: even a point on the border drags, and moves leave the cursor alone.
    mouse(m_dialog, QEvent::MouseMove, QPoint(101, 150));
    QCOMPARE(m_dialog->cursor().shape(), before);
    mouse(m_dialog, QEvent::MouseButtonPress, QPoint(101, 150));
    // The pointer goes 30 right and 20 down from the press, so the dialog moves from (100, 100) to
    // (130, 120) and keeps its size.
    mouse(m_dialog, QEvent::MouseMove, QPoint(131, 170));
    QCOMPARE(m_dialog->pos(), QPoint(130, 120));
    QCOMPARE(m_dialog->size(), QSize(300, 200));
    mouse(m_dialog, QEvent::MouseButtonRelease, QPoint(131, 170));
    // The drag must have ended with the release: this move still reports the left button as held,
    // yet the dialog stays put.
    mouse(m_dialog, QEvent::MouseMove, QPoint(180, 190));
    QCOMPARE(m_dialog->pos(), QPoint(130, 120));

    // A press on the title frame drags as well.
    QWidget *title = m_dialog->findChild<QWidget *>(QStringLiteral("dialogbase_titleBackground"));
    // The dialog is at (130, 120) by now, so this point lies 5 px below its top edge. The events
    // go to the title frame, but it is the dialog that moves, by (10, 10).
    mouse(title, QEvent::MouseButtonPress, QPoint(200, 125));
    mouse(title, QEvent::MouseMove, QPoint(210, 135));
    mouse(title, QEvent::MouseButtonRelease, QPoint(210, 135));
    QCOMPARE(m_dialog->pos(), QPoint(140, 130));
}

void tst_CKXDialogBase::borderBandDecidesResizeOrDrag_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QRect>("geometry");

    // Dialog at (100, 100), 300 x 200: right edge 399, bottom edge 299.
    QTest::newRow("2 px inside left resizes") << QPoint(102, 150) << QPoint(80, 150) << int(CKXDialogBase::Left)
                                              << int(Qt::SizeHorCursor) << QRect(80, 100, 320, 200);
    // One pixel further in, the same gesture drags: the dialog shifts by 83 - 103 = -20 and keeps
    // its size.
    QTest::newRow("3 px inside left drags") << QPoint(103, 150) << QPoint(83, 150) << int(CKXDialogBase::None)
                                            << int(Qt::ArrowCursor) << QRect(80, 100, 300, 200);
    // On this side the width is the pointer minus the left edge, 420 - 100 = 320, so the last
    // column ends up at 419, one short of the pointer.
    QTest::newRow("right edge") << QPoint(399, 150) << QPoint(420, 150) << int(CKXDialogBase::Right)
                                << int(Qt::SizeHorCursor) << QRect(100, 100, 320, 200);
    // The height follows in the same way, 250 - 100 = 150, though the press was a pixel above the
    // last row.
    QTest::newRow("bottom edge") << QPoint(200, 298) << QPoint(200, 250) << int(CKXDialogBase::Bottom)
                                 << int(Qt::SizeVerCursor) << QRect(100, 100, 300, 150);
    QTest::newRow("top edge") << QPoint(200, 100) << QPoint(200, 90) << int(CKXDialogBase::Top)
                              << int(Qt::SizeVerCursor) << QRect(100, 90, 300, 210);
    // Corners join both rules: the width is 399 - 90 + 1 = 310 and the height 299 - 95 + 1 = 205,
    // with the bottom-right corner fixed.
    QTest::newRow("top-left corner") << QPoint(101, 101) << QPoint(90, 95) << int(CKXDialogBase::TopLeft)
                                     << int(Qt::SizeFDiagCursor) << QRect(90, 95, 310, 205);
    QTest::newRow("bottom-right corner") << QPoint(399, 299) << QPoint(410, 320) << int(CKXDialogBase::BottomRight)
                                         << int(Qt::SizeFDiagCursor) << QRect(100, 100, 310, 220);
    QTest::newRow("bottom-left corner") << QPoint(100, 299) << QPoint(90, 310) << int(CKXDialogBase::BottomLeft)
                                        << int(Qt::SizeBDiagCursor) << QRect(90, 100, 310, 210);
    QTest::newRow("top-right corner") << QPoint(399, 100) << QPoint(420, 80) << int(CKXDialogBase::TopRight)
                                      << int(Qt::SizeBDiagCursor) << QRect(100, 80, 320, 220);
}

void tst_CKXDialogBase::borderBandDecidesResizeOrDrag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, moveTo);
    QFETCH(int, region);
    QFETCH(int, cursor);
    QFETCH(QRect, geometry);

    m_dialog->setZoom(true);
    // Without tracking, Qt sends a widget no moves while no button is down, and the cursor could
    // not change over the border.
    QVERIFY(m_dialog->hasMouseTracking());
    // The region and the cursor must be settled by this move alone, before any button goes down.
    mouse(m_dialog, QEvent::MouseMove, press);
    QCOMPARE(m_dialog->region(), region);
    QCOMPARE(int(m_dialog->cursor().shape()), cursor);
    mouse(m_dialog, QEvent::MouseButtonPress, press);
    QVERIFY(m_dialog->isPressed());
    mouse(m_dialog, QEvent::MouseMove, moveTo);
    mouse(m_dialog, QEvent::MouseButtonRelease, moveTo);
    QVERIFY(!m_dialog->isPressed());
    QCOMPARE(m_dialog->geometry(), geometry);
    // The release resets the cursor even where the pointer still rests on the new border.
    QCOMPARE(m_dialog->cursor().shape(), Qt::ArrowCursor);
}

void tst_CKXDialogBase::leftEdgeStopsAtMinimumWidth()
{
    m_dialog->setMinimumWidth(250);
    m_dialog->setZoom(true);
    mouse(m_dialog, QEvent::MouseMove, QPoint(100, 150));
    mouse(m_dialog, QEvent::MouseButtonPress, QPoint(100, 150));
    // A refused step leaves the geometry as it was instead of shrinking the dialog to the minimum,
    // and the drag stays alive for the next move.
    mouse(m_dialog, QEvent::MouseMove, QPoint(160, 150)); // 399 - 160 = 239: refused
    QCOMPARE(m_dialog->geometry(), QRect(100, 100, 300, 200));
    mouse(m_dialog, QEvent::MouseMove, QPoint(148, 150)); // 251 > 250: narrowest result
    // The right edge is still at 399, so the width is 399 - 148 + 1 = 252.
    QCOMPARE(m_dialog->geometry(), QRect(148, 100, 252, 200));
    mouse(m_dialog, QEvent::MouseButtonRelease, QPoint(148, 150));
}

void tst_CKXDialogBase::dragKeepsTopLeftOnScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The press is 50 px right of and below the dialog's corner, and that distance holds for the
    // whole drag.
    mouse(m_dialog, QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(m_dialog, QEvent::MouseMove, QPoint(area.left() - 500, area.top() - 500));
    // Unlimited, the corner would land 550 px beyond the top-left of the area; it stops at the
    // area's own corner.
    QCOMPARE(m_dialog->pos(), area.topLeft());
    mouse(m_dialog, QEvent::MouseMove, QPoint(area.right() + 500, area.bottom() + 500));
    // Only left and top are limited. Here the corner is the pointer less the 50 px, 500 - 50 = 450
    // past the far edges, which also shows that the earlier stop did not change the distance.
    QCOMPARE(m_dialog->pos(), QPoint(area.right() + 450, area.bottom() + 450));
    mouse(m_dialog, QEvent::MouseButtonRelease, QPoint(0, 0));
}

void tst_CKXDialogBase::maximiseTwiceRestores()
{
    m_dialog->ShowMaxButton(true);
    auto *button = m_dialog->findChild<QPushButton *>(QStringLiteral("dialogbase_btnMax"));
    QVERIFY(button->isCheckable());
    // A checkable button flips its own state on each click, so the checks below make sure that it,
    // the tooltip and the window state change together.
    button->click();
    QVERIFY(m_dialog->windowState() & Qt::WindowMaximized);
    QVERIFY(button->isChecked());
    QCOMPARE(button->toolTip(), QStringLiteral("还原"));
    button->click();
    QVERIFY(!(m_dialog->windowState() & Qt::WindowMaximized));
    QVERIFY(!button->isChecked());
    QCOMPARE(button->toolTip(), QStringLiteral("最大化"));
}

void tst_CKXDialogBase::resetMinimumSize_data()
{
    QTest::addColumn<QSize>("start");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("grows to the minimum") << QSize(200, 100) << QSize(400, 300);
    QTest::newRow("larger keeps its size") << QSize(500, 350) << QSize(500, 350);
}

void tst_CKXDialogBase::resetMinimumSize()
{
    QFETCH(QSize, start);
    QFETCH(QSize, expected);
    // The start size is set before there is a minimum, so the 200 x 100 row really begins below
    // it. Growing must leave the top-left corner at (10, 10).
    m_dialog->setGeometry(QRect(QPoint(10, 10), start));
    m_dialog->resetMinimumSize(400, 300);
    QCOMPARE(m_dialog->geometry(), QRect(QPoint(10, 10), expected));
    QCOMPARE(m_dialog->minimumSize(), QSize(400, 300));
}

void tst_CKXDialogBase::endingMakesEarlierAnswersStale_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close button") << QStringLiteral("button");
    QTest::newRow("accepted") << QStringLiteral("accept");
}

// Whatever a dialog waits for, Escape and its close button end it; an answer
// to a request made before that no longer counts it open, not even once the
// dialog is shown again.
void tst_CKXDialogBase::endingMakesEarlierAnswersStale()
{
    QFETCH(QString, how);
    CKXDialogBase dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The returned function belongs to this showing of the dialog, as code that waits for an
    // answer would keep it.
    const std::function<bool()> asked = dialog.stillOpen();
    QVERIFY(asked());
    if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (how == QLatin1String("button"))
        qobject_cast<QPushButton *>(dialog.getClose())->click();
    else
        dialog.accept();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!asked());

    dialog.show();
    // The dialog is visible again, so a check of visibility alone would wrongly answer true here.
    // Only a function fetched after the new show() counts as open.
    QVERIFY(!asked());
    QVERIFY(dialog.stillOpen()());
}

QTEST_MAIN(tst_CKXDialogBase)
#include "tst_CKXDialogBase.moc"
