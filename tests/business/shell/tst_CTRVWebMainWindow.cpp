/*
 * Drives the tools web window with synthetic mouse events, direct calls and page messages, then
 * compares its geometry, title bar and page with expected values. A fresh recording runtime, main
 * window, shell and tools window are built before each test and torn down after it, so tests share
 * just the settings written once at the start and the process-wide JsOperations state. The window
 * reports outwards in two places that the tests read back: the runtime records its views and their
 * loads, and the recording main window logs the calls made on it.
 */
#include "business/cef3/JsOperations.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/shell/KXRecordingWindow.h"
#include "tests/business/shell/KXPageTestTools.h"
#include "tests/business/shell/KXWindowShell.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

#include <QLabel>
#include <QScreen>

#include <memory>

namespace {

// Read from the primary screen instead of fixed numbers, so the expected geometry follows the
// machine the tests run on.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Callers give a global point, and the local one is worked out at the moment of sending. That
// matters during a drag: the window has moved since the previous event, so a local point saved
// earlier would no longer match the global one.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    // Qt reports no button as the cause of a move; the buttons still held travel in the separate
    // buttons argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    // Delivery is synchronous, so the event can live on the stack and callers may check the
    // window's position on the next line.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// The tools web window: its form and page, placement, maximise and restore,
// collapsing, dragging by its bar, and the page kept between showings.
class tst_CTRVWebMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Must stay the first test: Qt Test runs slots in declaration order, and this one starts by
    // checking that page operations are not yet stopped, while the cleanup after another test
    // destroys a window and so stops them.
    void destructionStopsPageOperations();
    void formAndPage();
    void firstRestorePlacesBesideMainWindow();
    void maximiseAndRestore();
    void minimiseSavesGeometry();
    void collapseHidesAndRestoresMainWindow_data();
    void collapseHidesAndRestoresMainWindow();
    void dragStopsAtWorkAreaTop();
    void doubleClickTogglesMaximised();
    void tabsReusePage();

private:
    // Holds the settings file and is deleted with the test object, so nothing outlives the run.
    QTemporaryDir m_dir;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
    std::unique_ptr<KXRecordingWindow> m_main;
    std::unique_ptr<KXWindowShell> m_shell;
    // Declared last so that even without cleanup it would be destroyed first, ahead of the runtime
    // and the main window it works with.
    std::unique_ptr<CTRVWebMainWindow> m_window;
};

void tst_CTRVWebMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    // The path is part of the test: formAndPage expects the loaded address to have the query
    // straight after host and port, with /tools/index.html gone.
    KXConfiger::instance()->setToolsHost(QStringLiteral("http://127.0.0.1:9/tools/index.html"));
    // This name is the text formAndPage later expects in the title label.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("配件通"));
}

void tst_CTRVWebMainWindow::init()
{
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    m_main = std::make_unique<KXRecordingWindow>();
    // The x value feeds the placement test: 200 plus the 80 offset puts the wanted left edge at
    // 280.
    m_main->move(200, 100);
    m_shell = std::make_unique<KXWindowShell>(m_main.get());
    m_shell->install();
    m_window = std::make_unique<CTRVWebMainWindow>();
    // A plain pointer with no ownership; m_window keeps the object alive.
    m_main->toolsWindow = m_window.get();
    CTRVMainMenu::removeFromTitleBarList(m_window->getTitleBar());
    m_window->getTitleBar()->setCanItems(true, true);
    m_window->initTitleBar(true);
}

void tst_CTRVWebMainWindow::cleanup()
{
    // Takes the fixture down in the reverse order of init, so the window goes while the runtime,
    // shell and main window still exist. Resetting an empty pointer does nothing, which lets
    // destructionStopsPageOperations destroy the window itself beforehand.
    m_window.reset();
    m_shell.reset();
    m_main.reset();
    m_runtime.reset();
}

// The table is process-wide, so this runs before any other window is gone.
void tst_CTRVWebMainWindow::destructionStopsPageOperations()
{
    QVERIFY(!JsOperations::instance()->isStopped());
    m_window.reset();
    QVERIFY(JsOperations::instance()->isStopped());
}

void tst_CTRVWebMainWindow::formAndPage()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("工具集"));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!m_window->isVisible());
    KXUnifiedToolsFrame *page = m_window->getToolsFrame();
    QCOMPARE(page->objectName(), QStringLiteral("webToolsPage"));
    QCOMPARE(m_window->findChild<KXUnifiedToolsFrame *>(QStringLiteral("webToolsPage")), page);

    // Left to right: icon, title, smart layout, minimise, restore/maximise,
    // then the collapse button; close is hidden.
    CTRVMainMenu *bar = m_window->getTitleBar();
    // Needed before the row is read, because a child widget counts as visible only once its window
    // is shown.
    m_window->show();
    QStringList row;
    const auto widgets = bar->findChildren<QWidget *>();
    QList<QWidget *> shown;
    for (QWidget *widget : widgets) {
        // Keeps direct children of frameMain, leaving out widgets nested deeper. It also puts the
        // x values sorted below in one coordinate system, since x() is relative to the parent.
        if (widget->isVisible() && widget->parentWidget()->objectName() == QLatin1String("frameMain"))
            shown << widget;
    }
    // findChildren follows the object tree, not the screen, so the left to right order has to come
    // from the positions.
    std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (QWidget *widget : shown)
        row << widget->objectName();
    QCOMPARE(row, QStringList({"labelIcon", "labelTitle", "pushButtonSmartLayout", "pushButtonMin", "pushButtonRestoreMax",
                               "pushButtonWebToolsHide"}));
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("labelTitle"))->text(), QStringLiteral("配件通"));
    // The application folder brings no logo of its own: the built-in one.
    const QPixmap logo = bar->findChild<QLabel *>(QStringLiteral("labelIcon"))->pixmap(Qt::ReturnByValue);
    QVERIFY(!logo.isNull());

    // No local server: the business base followed directly by the query.
    QTRY_COMPARE(m_runtime->views().first()->loads().size(), 1);
    const QString address = m_runtime->views().first()->loads().first().toString();
    QVERIFY2(address.startsWith(QLatin1String("http://127.0.0.1:9&")) || address.startsWith(QLatin1String("http://127.0.0.1:9?")),
             qPrintable(address));
    // Passing pageUrl() through QUrl gives the expected text QUrl's own formatting before the
    // comparison.
    QCOMPARE(address, QUrl(CTRVWebMainWindow::pageUrl(), QUrl::TolerantMode).toString());
}

void tst_CTRVWebMainWindow::firstRestorePlacesBesideMainWindow()
{
    m_window->show();
    m_window->setRestoreWindow();
    const QRect area = workArea();
    // 1000 wide, 80 right of the main window and 30 below the top, moved
    // back into the work area where that would leave it.
    const QRect wanted(m_main->x() + 80, area.top() + 30, 1000, area.height() - 60);
    const QRect placed = m_window->geometry();
    QVERIFY(area.contains(placed));
    QCOMPARE(placed.width(), qMin(1000, area.width()));
    QCOMPARE(placed.top(), wanted.top());
    QCOMPARE(placed.height(), wanted.height());
    // QRect::right() is left + width - 1, hence the + 1. In an area 1920 wide the limit is 920 and
    // 280 stands; in one 1200 wide the limit is 200, so the window is pulled left to 200.
    QCOMPARE(placed.left(), qMin(wanted.left(), area.right() + 1 - placed.width()));
    QVERIFY(!m_window->getTitleBar()->findChild<QIconPushButton *>(QStringLiteral("pushButtonRestoreMax"))->isChecked());
}

void tst_CTRVWebMainWindow::maximiseAndRestore()
{
    m_window->show();
    m_window->setRestoreWindow();
    // Taken after the first restore, which does the initial placement; the second restore below
    // has to return to exactly this rectangle.
    const QRect normal = m_window->geometry();
    auto *restoreMax = m_window->getTitleBar()->findChild<QIconPushButton *>(QStringLiteral("pushButtonRestoreMax"));

    m_window->setMaxWindow();
    QCOMPARE(m_window->geometry(), workArea());
    QVERIFY(restoreMax->isChecked());
    // Maximising again while covering the work area keeps the normal place.
    m_window->setMaxWindow();
    m_window->setRestoreWindow();
    QCOMPARE(m_window->geometry(), normal);
    QVERIFY(!restoreMax->isChecked());
}

void tst_CTRVWebMainWindow::minimiseSavesGeometry()
{
    m_window->show();
    m_window->setRestoreWindow();
    m_window->setMaxWindow();
    m_window->setMinWindow();
    QVERIFY(m_window->windowState() & Qt::WindowMinimized);
    m_window->setRestoreWindow();
    QCOMPARE(m_window->windowState(), Qt::WindowNoState);
    // Restore returns to the place held just before minimising, here the work area, and not to the
    // smaller normal geometry from before the maximise.
    QCOMPARE(m_window->geometry(), workArea());
}

void tst_CTRVWebMainWindow::collapseHidesAndRestoresMainWindow_data()
{
    QTest::addColumn<bool>("byPage");
    QTest::newRow("collapse button") << false;
    QTest::newRow("page closes itself") << true;
}

void tst_CTRVWebMainWindow::collapseHidesAndRestoresMainWindow()
{
    QFETCH(bool, byPage);
    m_window->show();
    if (byPage) {
        KXRecordingBrowserView *view = m_runtime->views().first();
        // The page can send its message only after the view has been created, which needs the
        // event loop to run.
        QTRY_VERIFY(view->isCreated());
        view->sendMessage(KXPageTestTools::command(QStringLiteral("closewindow")));
    } else {
        m_window->getTitleBar()->findChild<QIconPushButton *>(QStringLiteral("pushButtonWebToolsHide"))->click();
    }
    QVERIFY(!m_window->isVisible());
    // Compares the whole call log, so a second restore or another recorded call would fail as
    // well.
    QCOMPARE(m_main->calls, QStringList({"restore"}));
}

void tst_CTRVWebMainWindow::dragStopsAtWorkAreaTop()
{
    m_window->show();
    m_window->setRestoreWindow();
    CTRVMainMenu *bar = m_window->getTitleBar();
    const QPoint origin = m_window->pos();
    const QPoint start = origin + QPoint(300, 10);
    sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, start + QPoint(-50, 40), Qt::LeftButton);
    // The window moves by the same offset as the pointer: from 280,30 it would go to 230,70.
    QCOMPARE(m_window->pos(), origin + QPoint(-50, 40));
    sendMouse(bar, QEvent::MouseMove, start + QPoint(-400, -500), Qt::LeftButton);
    // Only the top is held. Offsets count from the press point, so x becomes origin - 400 and may
    // leave the work area on the left, while y would be 500 higher and stops at the top.
    QCOMPARE(m_window->pos(), QPoint(origin.x() - 400, workArea().top()));
    sendMouse(bar, QEvent::MouseButtonRelease, start, Qt::NoButton);
    const QPoint released = m_window->pos();
    // The left button is still reported as held here, so the drag has to end on the release event,
    // not on the button state.
    sendMouse(bar, QEvent::MouseMove, start + QPoint(10, 10), Qt::LeftButton);
    QCOMPARE(m_window->pos(), released);

    // A maximised window does not drag.
    m_window->setMaxWindow();
    sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, start + QPoint(30, 30), Qt::LeftButton);
    QCOMPARE(m_window->geometry(), workArea());
}

void tst_CTRVWebMainWindow::doubleClickTogglesMaximised()
{
    m_window->show();
    m_window->setRestoreWindow();
    const QRect normal = m_window->geometry();
    CTRVMainMenu *bar = m_window->getTitleBar();
    // One global point serves both double clicks; sendMouse maps it again after the window has
    // grown to the work area.
    const QPoint at = m_window->pos() + QPoint(300, 10);
    sendMouse(bar, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    QCOMPARE(m_window->geometry(), workArea());
    sendMouse(bar, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    QCOMPARE(m_window->geometry(), normal);
}

void tst_CTRVWebMainWindow::tabsReusePage()
{
    m_window->show();
    KXRecordingBrowserView *view = m_runtime->views().first();
    QTRY_VERIFY(view->isCreated());
    view->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading")));
    m_window->getToolsFrame()->executeJavaScript(makeOpenTabScript(QStringLiteral("t_orders")));
    m_window->getTitleBar()->findChild<QIconPushButton *>(QStringLiteral("pushButtonWebToolsHide"))->click();
    m_window->show();
    m_window->getToolsFrame()->executeJavaScript(makeOpenTabScript(QStringLiteral("t_enterprisesetup")));

    // One load and one view after hiding and showing again mean that the page was neither reloaded
    // nor replaced; the second tab is opened by a script in the same page.
    QCOMPARE(view->loads().size(), 1);
    QCOMPARE(m_runtime->views().size(), 1);
    QCOMPARE(KXPageTestTools::pageScripts(view), QStringList({makeOpenTabScript(QStringLiteral("t_orders")),
                                             makeOpenTabScript(QStringLiteral("t_enterprisesetup"))}));
}


QTEST_MAIN(tst_CTRVWebMainWindow)
#include "tst_CTRVWebMainWindow.moc"
