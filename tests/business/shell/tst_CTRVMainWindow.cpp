#include "business/shell/CTRVMainWindow.h"

#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXMineBrowser.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PHPUpdater.h"
#include "business/services/WriteVerdict.h"
#include "business/shell/CDebugMsgDlg.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/MainWindowEventRouter.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "support/kx_base/GuiThreadCall.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/shell/KXMainWindowTestRig.h"
#include "tests/business/shell/KXPageTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <thread>

// The rig is a base class so that the tests can use its helpers and members directly, and private
// because nobody else needs them. QObject has to stay the first base, as moc requires.
class tst_CTRVMainWindow : public QObject, private KXMainWindowTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void menuColumnFromReplyWithStoreIcons();
    void pagesSwitch();
    void startPageFromConfiguration_data();
    void startPageFromConfiguration();
    void webKeysOpenToolsWindowWithTheirTab();
    void windowsStayWithinTheScreen();
    void reopenedToolsWindowLeavesTheTitleBar();
    void settingsLabelOpensTheMenu_data();
    void settingsLabelOpensTheMenu();
    void oneKeyPressRunsItsShortcutOnce();
    void firstKindOrganisationHidesItsItem();
};

// QtTest finds this slot and the three after it by name: this pair runs once around the whole
// class, init() and cleanup() around each test and each data row.
void tst_CTRVMainWindow::initTestCase()
{
    setUp();
}

void tst_CTRVMainWindow::cleanupTestCase()
{
    finishRun();
}

void tst_CTRVMainWindow::init()
{
    resetCase();
}

void tst_CTRVMainWindow::cleanup()
{
    finishCase();
}

void tst_CTRVMainWindow::menuColumnFromReplyWithStoreIcons()
{
    // An item takes its code, its key and, optionally, the store path of its picture. The third
    // code climbs out of the icon folder.
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5003"), QStringLiteral("t_orders"), QStringLiteral("menu/orders.png")),
               menuItem(QStringLiteral("../5004"), QStringLiteral("t_escape"), QStringLiteral("menu/escape.png"))});
    CTRVMainWindow *window = makeWindow();

    QList<QString> codes;
    for (QIconMenuButton *button : window->findChildren<QIconMenuButton *>())
        codes << button->objectName();
    // The code becomes the button's object name and the order is that of the reply; menuButton()
    // looks up by key instead, so t_orders leads to 5003.
    QCOMPARE(codes, (QList<QString>{QStringLiteral("5001"), QStringLiteral("5003"), QStringLiteral("../5004")}));
    QCOMPARE(window->menuButton(QStringLiteral("t_orders"))->objectName(), QStringLiteral("5003"));

    // Both pictures of an item come from the store: "_un" for the normal look.
    const QString iconDir = KXBusiUtils::GetUserPath(QStringLiteral("menuIcon"));
    // The downloads run in the background, so the files are waited for: menu/orders_un.png is
    // saved as 5003_nor.png and menu/orders.png as 5003_hover.png.
    QTRY_VERIFY(QFile::exists(iconDir + QStringLiteral("5003_nor.png"))
                && QFile::exists(iconDir + QStringLiteral("5003_hover.png")));
    QLabel *icon = window->menuButton(QStringLiteral("t_orders"))->iconLabel();
    QTRY_VERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());

    // A code that would leave the icon folder downloads nothing.
    QStringList keys;
    for (const KXObjectStoreFake::Request &request : m_store.requests(QStringLiteral("GET")))
        keys << request.path;
    // Finding these two requests shows that the list was filled, which gives the missing
    // escape.png its meaning.
    QVERIFY(keys.contains(QStringLiteral("/icons/menu/orders_un.png")));
    QVERIFY(keys.contains(QStringLiteral("/icons/menu/orders.png")));
    QVERIFY(!keys.contains(QStringLiteral("/icons/menu/escape.png")));
    // "../5004" seen from the icon folder would land here, one level up.
    QVERIFY(!QFile::exists(KXBusiUtils::GetUserPath() + QStringLiteral("5004_nor.png")));
}

void tst_CTRVMainWindow::pagesSwitch()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5002"), QStringLiteral("mmFriends")),
               menuItem(QStringLiteral("5005"), QStringLiteral("mmMine"))});
    CTRVMainWindow *window = makeWindow();
    QStackedWidget *pages = window->pages();
    // Pages have fixed places in the stack: 0 for messages, 1 for contacts and 2 for the user's
    // own page.
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(window->menuButton(QStringLiteral("mmMsg"))->isChecked());

    window->menuButton(QStringLiteral("mmMine"))->click();
    QCOMPARE(pages->currentIndex(), 2);
    QVERIFY(!window->menuButton(QStringLiteral("mmMsg"))->isChecked());

    window->menuButton(QStringLiteral("mmFriends"))->click();
    QCOMPARE(pages->currentIndex(), 1);
    // The pointer is set once the contacts page has been made, and the widget in place 1 must be
    // that same object.
    QVERIFY(m_parts->contacts);
    QCOMPARE(pages->widget(1), m_parts->contacts);
    // Again: the same page, set up again.
    StandInContactsPage *first = m_parts->contacts;
    window->menuButton(QStringLiteral("mmFriends"))->click();
    QCOMPARE(m_parts->contacts, first);
    // inits gets one entry for each time the page is set up: false for each of the two clicks,
    // then true when offline customers are announced.
    QCOMPARE(first->inits, (QList<bool>{false, false}));

    KXEventMessage offline;
    EventMessageReceiver::instance()->notifyUIEvent(UIEventOfflineCustomers, offline);
    QCOMPARE(first->inits.last(), true);

    KXEventMessage open;
    open.setID(QStringLiteral("s1@muc"));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventOpenSession, open);
    QCOMPARE(pages->currentIndex(), 0);

    // Every click is recorded with the server, with the item's code.
    QTRY_COMPARE(sent(QStringLiteral("/trv2/sys107")).size(), 3);
    QStringList codes;
    for (const QVariantMap &param : sent(QStringLiteral("/trv2/sys107")))
        codes << param.value(QStringLiteral("userOperator")).toMap().value(QStringLiteral("modelID")).toString();
    // The requests may arrive in another order than the clicks, so the codes are sorted before
    // they are compared.
    codes.sort();
    QCOMPARE(codes, (QStringList{QStringLiteral("5002"), QStringLiteral("5002"), QStringLiteral("5005")}));
}

void tst_CTRVMainWindow::startPageFromConfiguration_data()
{
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<int>("shown");

    QTest::newRow("none") << QString() << 0;
    QTest::newRow("contacts") << "mmFriends" << 1;
    QTest::newRow("mine") << "mmMine" << 2;
    // A start page without a menu item falls back to the message page.
    QTest::newRow("a page the menus lack") << "t_orders" << 0;
}

void tst_CTRVMainWindow::startPageFromConfiguration()
{
    QFETCH(QString, startPage);
    QFETCH(int, shown);

    const QString path = m_dir.filePath(QStringLiteral("config/kx.ini"));
    const auto configure = [&path](const QString &page) {
        QSettings settings(path, QSettings::IniFormat);
        // An empty page removes the key, which is not the same as storing an empty value.
        if (page.isEmpty())
            settings.remove(QStringLiteral("StartPage"));
        else
            settings.setValue(QStringLiteral("StartPage"), page);
        settings.sync();
        // The configuration (opened on this file by initTestCase) reads the
        // change through Qt's shared cache of the file. Opening it again
        // would rewrite its start-up values while a pool task of an earlier
        // window may still read them.
    };
    configure(startPage);
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5002"), QStringLiteral("mmFriends")),
               menuItem(QStringLiteral("5005"), QStringLiteral("mmMine"))});
    CTRVMainWindow *window = makeWindow();
    // Taken back as soon as the window is built, before the checks: a failing one returns at once
    // and would leave the start page set for the tests that follow.
    configure(QString());
    QCOMPARE(window->pages()->currentIndex(), shown);
    // The list follows the order of the pages, so the index shown picks the key of the button that
    // must be checked.
    const QString checked = QStringList{QStringLiteral("mmMsg"), QStringLiteral("mmFriends"), QStringLiteral("mmMine")}.at(shown);
    QVERIFY(window->menuButton(checked)->isChecked());
}

void tst_CTRVMainWindow::webKeysOpenToolsWindowWithTheirTab()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5003"), QStringLiteral("t_orders")),
               menuItem(QStringLiteral("5006"), QStringLiteral("tools"), QString(), 1, QStringLiteral("t_tools_index")),
               menuItem(QStringLiteral("5007"), QStringLiteral("mmBusinees"))});
    CTRVMainWindow *window = makeWindow();
    CKXWindowBase *tools = window->getToolsetWnd();
    // The tools window exists along with the main window but stays hidden until an item needs it.
    QVERIFY(tools && !tools->isVisible());

    window->menuButton(QStringLiteral("t_orders"))->click();
    QVERIFY(tools->isVisible());
    // The page of the tools window, once it is up.
    KXRecordingBrowserView *page = nullptr;
    // The assignment inside the condition is intended: it is tried again until the page exists and
    // has been created, and page keeps the result.
    QTRY_VERIFY((page = toolsPage(tools)) && page->isCreated());
    // Plays the web page reporting that it has finished loading. The script of the first click,
    // made before the page was up, is still expected first in the list below.
    page->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading")));

    // An item in tools mode opens its tools key, though filed under its own.
    window->menuButton(QStringLiteral("tools"))->click();
    window->menuButton(QStringLiteral("mmBusinees"))->click();
    QCOMPARE(window->pages()->currentIndex(), 0);
    // A page's request to run a script there, and Alt+Y (with Ctrl; Ctrl+Y alone does nothing).
    KXEventMessage request;
    request.setInfoString(makeOpenTabScript(QStringLiteral("t_request")));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, request);
    // In the modifiers 1 is Alt and 2 is Ctrl, and 0x59 is the Y key. This call passes 3, the next
    // one 2 alone.
    window->ShotcutAction(1 | 2, 0x59);
    window->ShotcutAction(2, 0x59);
    // The list must match exactly, so a doubled script or one sent by Ctrl+Y would show. The
    // mmBusinees click adds no entry; it just has to leave the message page in place.
    QTRY_COMPARE(KXPageTestTools::pageScripts(page),
                 (QStringList{makeOpenTabScript(QStringLiteral("t_orders")), makeOpenTabScript(QStringLiteral("t_tools_index")),
                              makeOpenTabScript(QStringLiteral("t_request")),
                              makeOpenTabScript(QStringLiteral("t_enterprisesetup"))}));
    // The tools window's bar is not among the bars the main window drives.
    QVERIFY(!CTRVMainMenu::titleBarList().contains(static_cast<CTRVWebMainWindow *>(tools)->getTitleMenu()));
    QVERIFY(CTRVMainMenu::titleBarList().contains(window->titleBar()));
}

void tst_CTRVMainWindow::windowsStayWithinTheScreen()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5007"), QStringLiteral("mmBusinees"))});
    CTRVMainWindow *window = makeWindow();
    window->show();
    // The available area leaves out space taken by the desktop, such as a taskbar.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.contains(window->geometry()));
    auto *tools = static_cast<CTRVWebMainWindow *>(window->getToolsetWnd());

    // The first showing of the tools window, beside the main window.
    window->menuButton(QStringLiteral("mmBusinees"))->click();
    QVERIFY(tools->isVisible());
    QVERIFY(area.contains(tools->geometry()));

    // Smart layout puts the two side by side, neither covering the other.
    window->setSmartLayoutWindow();
    QVERIFY(area.contains(window->geometry()));
    QVERIFY(area.contains(tools->geometry()));
    // intersects() is false for windows that merely touch, so sharing an edge is allowed.
    QVERIFY(!window->geometry().intersects(tools->geometry()));
    tools->hide();
}

// 智能布局, then 收起: the main window goes back to its own place; the tools
// window, opened again, lies within the screen and off the main window's
// title bar with its buttons.
void tst_CTRVMainWindow::reopenedToolsWindowLeavesTheTitleBar()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5007"), QStringLiteral("mmBusinees"))});
    CTRVMainWindow *window = makeWindow();
    window->show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto *tools = static_cast<CTRVWebMainWindow *>(window->getToolsetWnd());
    window->menuButton(QStringLiteral("mmBusinees"))->click();
    // Noted after the tools window has opened but before smart layout moves things, as this is the
    // place to return to.
    const QRect own = window->geometry();
    window->setSmartLayoutWindow();

    QAbstractButton *collapse = nullptr;
    // The collapse button is known here by its tooltip, so a change of that text must be made here
    // too.
    for (auto *button : tools->getTitleMenu()->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == QStringLiteral("收起"))
            collapse = button;
    }
    QVERIFY(collapse);
    collapse->click();
    QVERIFY(!tools->isVisible());
    // Just the corner is compared, so a change of size would go unnoticed here.
    QCOMPARE(window->geometry().topLeft(), own.topLeft());

    window->menuButton(QStringLiteral("mmBusinees"))->click();
    QVERIFY(tools->isVisible());
    // Mapped to screen coordinates, because the geometry of a top-level window such as the tools
    // window is given in them.
    const QRect titleBar(window->titleBar()->mapToGlobal(QPoint(0, 0)), window->titleBar()->size());
    QVERIFY(area.contains(tools->geometry()));
    QVERIFY2(!tools->geometry().intersects(titleBar),
             qPrintable(QStringLiteral("tools %1,%2 %3x%4 over the title bar at %5,%6 %7x%8")
                                .arg(tools->x()).arg(tools->y()).arg(tools->width()).arg(tools->height())
                                .arg(titleBar.x()).arg(titleBar.y()).arg(titleBar.width()).arg(titleBar.height())));
    // A restore of the reopened window keeps that place.
    tools->setMaxWindow();
    tools->setRestoreWindow();
    QVERIFY(!tools->geometry().intersects(titleBar));
    tools->hide();
}

void tst_CTRVMainWindow::settingsLabelOpensTheMenu_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::newRow("settings button") << "pushButtonLogout";
    // The text beside the button must react to a click just as the button does.
    QTest::newRow("its label") << "label";
}

void tst_CTRVMainWindow::settingsLabelOpensTheMenu()
{
    QFETCH(QString, objectName);
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg"))});
    CTRVMainWindow *window = makeWindow();
    window->show();
    auto *column = window->findChild<QFrame *>(QStringLiteral("frameMainOption"));
    QVERIFY(column);
    auto *target = column->findChild<QWidget *>(objectName);
    QVERIFY(target);
    QStringList entries;
    // Queued before the click, because a menu that blocks inside the click would keep the test
    // from going on. The timer then fires while the menu is open, notes its entries and closes it,
    // which lets the click return.
    QTimer::singleShot(0, window, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                entries.append(action->text());
            menu->close();
        }
    });
    QTest::mouseClick(target, Qt::LeftButton);
    // If the click returned without blocking, the timer has not fired yet and gets its turn here.
    QCoreApplication::processEvents();
    // Only the first two entries are fixed. If no menu opened, the list is empty and the
    // comparison fails.
    QCOMPARE(entries.mid(0, 2), QStringList({QStringLiteral("注销"), QStringLiteral("关于")}));
}

void tst_CTRVMainWindow::oneKeyPressRunsItsShortcutOnce()
{
    loadMenus({menuItem(QStringLiteral("5003"), QStringLiteral("t_orders"))});
    CTRVMainWindow *window = makeWindow();
    CKXWindowBase *tools = window->getToolsetWnd();
    // Opens the tools window and gets its page loaded first, so that the script sent by the
    // shortcut has somewhere to arrive.
    window->menuButton(QStringLiteral("t_orders"))->click();
    KXRecordingBrowserView *page = nullptr;
    QTRY_VERIFY((page = toolsPage(tools)) && page->isCreated());
    page->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading")));

    // The focus sits deep in the message page, which the window also watches.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // Keyboard focus works only in an active window; without this wait setFocus() might not take
    // effect before the key is pressed.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *field = new QWidget(window->pages()->widget(0));
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    field->setFocus();
    // Sent to the window, from where Qt delivers it to the focus widget. A key press the widget
    // does not use travels up through its parents, so several watched widgets can see the same
    // press.
    QTest::keyClick(window->windowHandle(), Qt::Key_Y, Qt::AltModifier);

    // A marker script sent after the press: once it arrived, so has everything the press sent.
    KXEventMessage marker;
    marker.setInfoString(makeOpenTabScript(QStringLiteral("t_marker")));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, marker);
    QTRY_VERIFY(KXPageTestTools::pageScripts(page).contains(makeOpenTabScript(QStringLiteral("t_marker"))));
    // Zero would mean the shortcut was missed, two that one press was handled at two levels.
    QCOMPARE(KXPageTestTools::pageScripts(page).count(makeOpenTabScript(QStringLiteral("t_enterprisesetup"))), 1);
}

void tst_CTRVMainWindow::firstKindOrganisationHidesItsItem()
{
    loadMenus({menuItem(QStringLiteral("5002"), QStringLiteral("mmFriends"))});
    // Set before the window is built, since the contacts item has to be missing from the start
    // although the menu reply contains it.
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_FIRST);
    CTRVMainWindow *window = makeWindow();
    QVERIFY(!window->menuButton(QStringLiteral("mmFriends")));
    // No message button: the stack stays on the contacts placeholder.
    QCOMPARE(window->pages()->currentIndex(), 1);
    KXEventMessage event;
    EventMessageReceiver::instance()->notifyUIEvent(UIEventNewFriends, event);
    // The event about new friends must not create the contacts page either, so the rig's pointer
    // stays null.
    QVERIFY(!m_parts->contacts);
}

QTEST_MAIN(tst_CTRVMainWindow)
#include "tst_CTRVMainWindow.moc"
