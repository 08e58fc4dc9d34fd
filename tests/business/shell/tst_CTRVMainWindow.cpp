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

namespace {

const QString kBucket = QStringLiteral("icons");

// A contacts page as the window sees it.
class StandInContactsPage : public QWidget
{
    Q_OBJECT
public:
    QList<bool> inits;
    QList<int> entries;
    int requestLists = 0;
public slots:
    void InitFriendsPage(bool showOffline) { inits << showOffline; }
    void OnItemClicked(int entry) { entries << entry; }
    void showFriendRequests() { ++requestLists; }
};

// Records what the window asks of the rest of the client and of the process.
class RecordingParts : public KXMainWindowParts
{
public:
    QWidget *createContactsPage() override { return contacts = new StandInContactsPage; }
    void setRestartArguments(const QStringList &arguments) override { restartArguments << arguments; }
    void exitEventLoop(int code) override { exits << code; }
    void quit() override { ++quits; }

    StandInContactsPage *contacts = nullptr;
    QList<QStringList> restartArguments;
    QList<int> exits;
    int quits = 0;
};

// Answers the message boxes with a button, ticking "以后不再提醒" first when
// asked, and keeps their texts.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer(const QString &button, bool tick = false) : m_button(button), m_tick(tick)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start();
    }
    QStringList texts;
    QList<bool> hadCheckBox;
    int debugDialogs = 0;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        if (auto *dialog = dynamic_cast<CDebugMsgDlg *>(box)) {
            ++debugDialogs;
            dialog->reject();
            return;
        }
        auto *button = box->findChild<QPushButton *>(m_button);
        if (!button)
            return;
        auto *check = box->findChild<QCheckBox *>(QStringLiteral("msgChcekBox_question"));
        hadCheckBox << (check != nullptr);
        if (check && m_tick)
            check->setChecked(true);
        texts << box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->text();
        button->click();
    }
    QTimer m_timer;
    QString m_button;
    bool m_tick;
};

QJsonObject menuItem(const QString &code, const QString &link, const QString &icon = QString(), int mode = 0,
                     const QString &toolsLink = QString())
{
    return {{QStringLiteral("code"), code}, {QStringLiteral("name"), QStringLiteral("菜单") + code},
            {QStringLiteral("pcLink"), link}, {QStringLiteral("pcIcon"), icon}, {QStringLiteral("mode"), mode},
            {QStringLiteral("toolsPcLink"), toolsLink}};
}

} // namespace

class tst_CTRVMainWindow : public QObject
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
    void friendNoticesOpenTheContacts_data();
    void friendNoticesOpenTheContacts();
    void chatLayerReachesTheWindow();
    void minePageRefreshesOwnAccount();
    void newsFlashesTheWindow_data();
    void newsFlashesTheWindow();
    void remoteLoginRestartsOnce();
    void replyNotices_data();
    void replyNotices();
    void conflictLogsOut();
    void logoutAndRestartArguments();
    void closeQuestionFollowsIni();
    void staffAreAskedEveryTime();
    void workStatusWaitsForTheServer_data();
    void workStatusWaitsForTheServer();

private:
    void loadMenus(const QJsonArray &items);
    CTRVMainWindow *makeWindow();
    KXRecordingBrowserView *toolsPage(CKXWindowBase *tools) const
    {
        for (KXRecordingBrowserView *view : m_browser.views()) {
            if (view->parentWidget() && view->parentWidget()->window() == tools)
                return view;
        }
        return nullptr;
    }
    QList<QVariantMap> sent(const QString &path) { return KXApiTestTools::sentParams(m_api, path); }

    QTemporaryDir m_dir;
    QTemporaryDir m_storeDir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_api;
    KXObjectStoreFake m_store;
    KXRecordingBrowserRuntime m_browser;
    RecordingParts *m_parts = nullptr;
    CTRVMainWindow *m_window = nullptr;
};

void tst_CTRVMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_storeDir.isValid());
    // Closing the window must not end the test's own event loops.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_rig.start(m_dir.path()));
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    KXOssInterface::GetInstance()->setOwnPhone(QStringLiteral("13800000000"));
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    QVERIFY2(m_api.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_api.errorString()));
    KXConfiger::instance()->setApiUrl(m_api.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    QVERIFY2(m_store.start(m_storeDir.path()), qPrintable(m_store.errorString()));
    QVERIFY(KXOssInterface::GetInstance()->InitOss(m_store.endpoint(), QString(), QString(), kBucket, QString()));
    m_store.putObject(kBucket, QStringLiteral("menu/orders_un.png"), QByteArray());
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (const QString &key : {QStringLiteral("menu/orders_un.png"), QStringLiteral("menu/orders.png")})
        QVERIFY(picture.save(m_store.objectFile(kBucket, key), "PNG"));
    if (QThreadPool::globalInstance()->maxThreadCount() < 4)
        QThreadPool::globalInstance()->setMaxThreadCount(4);
}

void tst_CTRVMainWindow::cleanupTestCase()
{
    // The store's workers end before the process's own exit-time clean-up.
    KXOssInterface::GetInstance()->UninitOss();
}

void tst_CTRVMainWindow::init()
{
    m_parts = new RecordingParts;
    KXMainWindowParts::install(m_parts);
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_NONE);
    DataContext::setServiceStaff(false);
    MainWindowEventRouter::allowRemoteLoginRestart();
    QVERIFY(m_api.reset());
    QVERIFY(m_store.reset());
}

void tst_CTRVMainWindow::cleanup()
{
    m_rig.im->active = false;
    delete m_window;
    m_window = nullptr;
    KXMainWindowParts::install(nullptr);
    delete m_parts;
    m_parts = nullptr;
    // A closed window's logout call, its other pool jobs and its downloads
    // (a late failure of its own avatar would overwrite the next window's)
    // are over before the next function starts; the web-page updater the
    // window started keeps a pool thread until it is stopped.
    QVERIFY(PHPUpdater::instance()->stop());
    QVERIFY(KXTestEnv::drainBackgroundWork([] { return KXOssInterface::GetInstance()->taskCount() == 0; }));
}

// The menus as the server sends them, through the API as at login.
void tst_CTRVMainWindow::loadMenus(const QJsonArray &items)
{
    const QJsonObject result{{QStringLiteral("pcLeft"), items}};
    QVERIFY(m_api.setRoute(QStringLiteral("/trv2/sys108"), KXJsonApiFake::Json,
                           KXApiTestTools::reply(QStringLiteral("200"), result)));
    // Asked on a thread of its own, as the login task asks at login.
    ApiResponse<AppMenuRoot> reply;
    std::thread([&reply] { ApiService::instance()->getAppMenus(&reply); }).join();
    QVERIFY(reply.isSuccess());
    DataContext::setAppMenus(reply.getBody());
}

CTRVMainWindow *tst_CTRVMainWindow::makeWindow()
{
    m_window = new CTRVMainWindow;
    m_window->setLogoutPauseMs(0);
    m_window->InitWindow();
    return m_window;
}

void tst_CTRVMainWindow::menuColumnFromReplyWithStoreIcons()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5003"), QStringLiteral("t_orders"), QStringLiteral("menu/orders.png")),
               menuItem(QStringLiteral("../5004"), QStringLiteral("t_escape"), QStringLiteral("menu/escape.png"))});
    CTRVMainWindow *window = makeWindow();

    QList<QString> codes;
    for (QIconMenuButton *button : window->findChildren<QIconMenuButton *>())
        codes << button->objectName();
    QCOMPARE(codes, (QList<QString>{QStringLiteral("5001"), QStringLiteral("5003"), QStringLiteral("../5004")}));
    QCOMPARE(window->menuButton(QStringLiteral("t_orders"))->objectName(), QStringLiteral("5003"));

    // Both pictures of an item come from the store: "_un" for the normal look.
    const QString iconDir = KXBusiUtils::GetUserPath(QStringLiteral("menuIcon"));
    QTRY_VERIFY(QFile::exists(iconDir + QStringLiteral("5003_nor.png"))
                && QFile::exists(iconDir + QStringLiteral("5003_hover.png")));
    QLabel *icon = window->menuButton(QStringLiteral("t_orders"))->iconLabel();
    QTRY_VERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());

    // A code that would leave the icon folder downloads nothing.
    QStringList keys;
    for (const KXObjectStoreFake::Request &request : m_store.requests(QStringLiteral("GET")))
        keys << request.path;
    QVERIFY(keys.contains(QStringLiteral("/icons/menu/orders_un.png")));
    QVERIFY(keys.contains(QStringLiteral("/icons/menu/orders.png")));
    QVERIFY(!keys.contains(QStringLiteral("/icons/menu/escape.png")));
    QVERIFY(!QFile::exists(KXBusiUtils::GetUserPath() + QStringLiteral("5004_nor.png")));
}

void tst_CTRVMainWindow::pagesSwitch()
{
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5002"), QStringLiteral("mmFriends")),
               menuItem(QStringLiteral("5005"), QStringLiteral("mmMine"))});
    CTRVMainWindow *window = makeWindow();
    QStackedWidget *pages = window->pages();
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(window->menuButton(QStringLiteral("mmMsg"))->isChecked());

    window->menuButton(QStringLiteral("mmMine"))->click();
    QCOMPARE(pages->currentIndex(), 2);
    QVERIFY(!window->menuButton(QStringLiteral("mmMsg"))->isChecked());

    window->menuButton(QStringLiteral("mmFriends"))->click();
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(m_parts->contacts);
    QCOMPARE(pages->widget(1), m_parts->contacts);
    // Again: the same page, set up again.
    StandInContactsPage *first = m_parts->contacts;
    window->menuButton(QStringLiteral("mmFriends"))->click();
    QCOMPARE(m_parts->contacts, first);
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
    QTest::newRow("a page the menus lack") << "t_orders" << 0;
}

void tst_CTRVMainWindow::startPageFromConfiguration()
{
    QFETCH(QString, startPage);
    QFETCH(int, shown);

    const QString path = m_dir.filePath(QStringLiteral("config/kx.ini"));
    const auto configure = [&path](const QString &page) {
        QSettings settings(path, QSettings::IniFormat);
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
    configure(QString());
    QCOMPARE(window->pages()->currentIndex(), shown);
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
    QVERIFY(tools && !tools->isVisible());

    window->menuButton(QStringLiteral("t_orders"))->click();
    QVERIFY(tools->isVisible());
    // The page of the tools window, once it is up.
    KXRecordingBrowserView *page = nullptr;
    QTRY_VERIFY((page = toolsPage(tools)) && page->isCreated());
    page->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading")));

    // An item in tools mode opens its tools key, though filed under its own.
    window->menuButton(QStringLiteral("tools"))->click();
    window->menuButton(QStringLiteral("mmBusinees"))->click();
    QCOMPARE(window->pages()->currentIndex(), 0);
    // A page's request to run a script there, and Alt+Y (with Ctrl; Ctrl+Y alone does nothing).
    KXEventMessage request;
    request.setInfoString(makeOpenTabScript(QStringLiteral("t_request")));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, request);
    window->ShotcutAction(1 | 2, 0x59);
    window->ShotcutAction(2, 0x59);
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
    const QRect own = window->geometry();
    window->setSmartLayoutWindow();

    QAbstractButton *collapse = nullptr;
    for (auto *button : tools->getTitleMenu()->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == QStringLiteral("收起"))
            collapse = button;
    }
    QVERIFY(collapse);
    collapse->click();
    QVERIFY(!tools->isVisible());
    QCOMPARE(window->geometry().topLeft(), own.topLeft());

    window->menuButton(QStringLiteral("mmBusinees"))->click();
    QVERIFY(tools->isVisible());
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
    QTimer::singleShot(0, window, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                entries.append(action->text());
            menu->close();
        }
    });
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(entries.mid(0, 2), QStringList({QStringLiteral("注销"), QStringLiteral("关于")}));
}

void tst_CTRVMainWindow::oneKeyPressRunsItsShortcutOnce()
{
    loadMenus({menuItem(QStringLiteral("5003"), QStringLiteral("t_orders"))});
    CTRVMainWindow *window = makeWindow();
    CKXWindowBase *tools = window->getToolsetWnd();
    window->menuButton(QStringLiteral("t_orders"))->click();
    KXRecordingBrowserView *page = nullptr;
    QTRY_VERIFY((page = toolsPage(tools)) && page->isCreated());
    page->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading")));

    // The focus sits deep in the message page, which the window also watches.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *field = new QWidget(window->pages()->widget(0));
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    field->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Y, Qt::AltModifier);

    // A marker script sent after the press: once it arrived, so has everything the press sent.
    KXEventMessage marker;
    marker.setInfoString(makeOpenTabScript(QStringLiteral("t_marker")));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, marker);
    QTRY_VERIFY(KXPageTestTools::pageScripts(page).contains(makeOpenTabScript(QStringLiteral("t_marker"))));
    QCOMPARE(KXPageTestTools::pageScripts(page).count(makeOpenTabScript(QStringLiteral("t_enterprisesetup"))), 1);
}

void tst_CTRVMainWindow::firstKindOrganisationHidesItsItem()
{
    loadMenus({menuItem(QStringLiteral("5002"), QStringLiteral("mmFriends"))});
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_FIRST);
    CTRVMainWindow *window = makeWindow();
    QVERIFY(!window->menuButton(QStringLiteral("mmFriends")));
    // No message button: the stack stays on the contacts placeholder.
    QCOMPARE(window->pages()->currentIndex(), 1);
    KXEventMessage event;
    EventMessageReceiver::instance()->notifyUIEvent(UIEventNewFriends, event);
    QVERIFY(!m_parts->contacts);
}

void tst_CTRVMainWindow::friendNoticesOpenTheContacts_data()
{
    QTest::addColumn<int>("organType");
    QTest::addColumn<uint>("event");
    QTest::addColumn<bool>("requests"); // the page lists the friend requests, else its entry 1

    QTest::newRow("friend request") << int(TRV_ORGANIZE_SCOPE_NONE) << uint(UIEventFriendRequests) << true;
    QTest::newRow("new friend") << int(TRV_ORGANIZE_SCOPE_NONE) << uint(UIEventNewFriends) << false;
    QTest::newRow("friend request, first kind") << int(TRV_ORGANIZE_SCOPE_FIRST) << uint(UIEventFriendRequests)
                                                << true;
}

// A first-kind organisation whose menus offer the contacts page is shown
// its new friends like any other.
void tst_CTRVMainWindow::friendNoticesOpenTheContacts()
{
    QFETCH(int, organType);
    QFETCH(uint, event);
    QFETCH(bool, requests);
    loadMenus({menuItem(QStringLiteral("5001"), QStringLiteral("mmMsg")),
               menuItem(QStringLiteral("5006"), QStringLiteral("mmFriends"))});
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE(organType));
    CTRVMainWindow *window = makeWindow();
    QCOMPARE(window->pages()->currentIndex(), 0);
    EventMessageReceiver::instance()->notifyUIEvent(event, KXEventMessage());
    QCOMPARE(window->pages()->currentIndex(), 1);
    QVERIFY(m_parts->contacts);
    QCOMPARE(m_parts->contacts->entries, requests ? QList<int>() : QList<int>{1});
    QCOMPARE(m_parts->contacts->requestLists, requests ? 1 : 0);
}

void tst_CTRVMainWindow::chatLayerReachesTheWindow()
{
    loadMenus({menuItem(QStringLiteral("5005"), QStringLiteral("mmMine"))});
    CTRVMainWindow *window = makeWindow();
    QCOMPARE(IChatShell::current()->mainWindow(), window);
    DataContext::updateMyself([](UserInfo &user) { user.workStatus = 1; });
    IChatShell::current()->setWorkStatus(2);
    QCOMPARE(DataContext::getMyself().workStatus, 2);
    KXEventMessage mine;
    IChatShell::current()->notifyUIEvent(UIEventIntegral, mine);
    QCOMPARE(window->pages()->currentIndex(), 2);

    delete m_window;
    m_window = nullptr;
    QCOMPARE(IChatShell::current()->mainWindow(), nullptr);
}

void tst_CTRVMainWindow::minePageRefreshesOwnAccount()
{
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    const UserInfo before = DataContext::getMyself();
    DataContext::updateMyself([me](UserInfo &user) {
        user.buID = me->getID();
        user.organID = 12;
    });
    // The avatar's key; the client asks for it scaled, and the fake store
    // answers a scaled picture with the object's bytes at the end.
    const QString key = QStringLiteral("logo/user/%1_logo").arg(me->getExtID());
    const auto storeAvatar = [this, &key](const QByteArray &bytes) { m_store.putObject(kBucket, key, bytes); };
    const auto avatarIs = [me](const QByteArray &bytes) {
        QFile file(me->getAvatar());
        return file.open(QIODevice::ReadOnly) && file.readAll().endsWith(bytes);
    };
    const auto organAsked = [this] {
        for (const KXJsonApiFake::Request &request : m_api.requests()) {
            if (request.path.endsWith(QLatin1String("/oum202")) && request.body.contains(QLatin1String("queryOrganId")))
                return true;
        }
        return false;
    };
    storeAvatar("first avatar");

    // The window fetches both once when it starts.
    CTRVMainWindow *window = makeWindow();
    QTRY_VERIFY(avatarIs("first avatar"));
    QTRY_VERIFY(organAsked());
    QVERIFY(m_api.reset());
    auto *mine = window->findChild<KXMineBrowser *>(QStringLiteral("pageMinePage"));
    QVERIFY(mine);
    KXRecordingBrowserView *view = nullptr;
    for (KXRecordingBrowserView *made : m_browser.views()) {
        if (made->parentWidget() == mine)
            view = made;
    }
    QVERIFY(view);
    QTRY_VERIFY(view->isCreated());

    // The page changed the avatar: the new one is fetched from the store.
    storeAvatar("second avatar");
    view->sendMessage(QStringLiteral("{\"type\":\"updateUserInfo\",\"params\":{\"avatar\":true}}"));
    QTRY_VERIFY(avatarIs("second avatar"));

    // The page changed the company: it is asked for again.
    view->sendMessage(QStringLiteral("{\"type\":\"updateOrganInfo\"}"));
    QTRY_VERIFY(organAsked());
    DataContext::setMyself(before);
}

void tst_CTRVMainWindow::newsFlashesTheWindow_data()
{
    QTest::addColumn<QString>("sender"); // empty: a push notice
    QTest::addColumn<bool>("shown");     // for a push notice: any type but 400
    QTest::addColumn<bool>("flashes");

    QTest::newRow("message of another user") << "200" << true << true;
    QTest::newRow("own message") << "100" << true << false;
    QTest::newRow("hidden message") << "200" << false << false;
    QTest::newRow("push notice") << "" << true << true;
    QTest::newRow("push notice of type 400") << "" << false << false;
}

void tst_CTRVMainWindow::newsFlashesTheWindow()
{
    QFETCH(QString, sender);
    QFETCH(bool, shown);
    QFETCH(bool, flashes);
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    if (sender.isEmpty()) {
        PushMessage notice;
        notice.noticeType = shown ? 300 : 400;
        window->eventRouter()->on_pushMessage(notice);
    } else {
        const QString room = QStringLiteral("flash") + KXConfiger::instance()->getMucDomain();
        KXMessage message;
        message.setID(QStringLiteral("f-") + QString::fromLatin1(QTest::currentDataTag()));
        message.setSessionId(room);
        message.setSenderId(sender);
        message.setIsShow(shown);
        KXPlatform::instance()->getContextService()->OnAddMessage(message, false);
        QVERIFY(KXPlatform::instance()->getContextService()->GetKXMessage(room, message.getID()));
        KXEventMessage added;
        added.setID(room);
        added.setInfoString(message.getID());
        window->eventRouter()->onNotifyUIEvent(KXPlatformEvent::MessageAdded, added);
        // A message the context does not hold does nothing.
        added.setInfoString(QStringLiteral("unknown"));
        window->eventRouter()->onNotifyUIEvent(KXPlatformEvent::MessageAdded, added);
    }
    QCOMPARE(window->isFlashing(), flashes);
}

void tst_CTRVMainWindow::remoteLoginRestartsOnce()
{
    loadMenus({});
    makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    ApiResponseHeader header;
    header.setReturnCode(QStringLiteral("300"));
    header.setReturnMsg(QStringLiteral("账号已在别处登录"));
    ApiResponseHeader later;
    later.setReturnCode(QStringLiteral("500"));
    later.setReturnMsg(QStringLiteral("之后的回复"));
    // Reply headers are reported on the pool threads that ran the calls, and
    // reach the window as every reply's header does. Both hand-overs are our
    // own, which the thread sanitizer sees; a signal emitted on the pool would
    // carry its copy through Qt's queue, which it does not see.
    runOnPool([header, later] {
        ApiResponseReporter::report(header);
        ApiResponseReporter::report(header);
        ApiResponseReporter::report(later);
    });
    // The later reply may open its box over the warning, inside the warning's own loop.
    QTRY_COMPARE(answerer.texts.size(), 2);
    QVERIFY(answerer.texts.contains(QStringLiteral("账号已在别处登录")));
    QVERIFY(answerer.texts.contains(QStringLiteral("之后的回复")));
    // Restarted after the exit, which releases the login; the program's own
    // path stands first only as in every restart list, which start-up drops.
    QCOMPARE(m_parts->restartArguments, QList<QStringList>{QCoreApplication::arguments()});
    QCOMPARE(m_parts->exits, QList<int>{0});
}

void tst_CTRVMainWindow::replyNotices_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("clientType"); // the stored number; "2" is the production client
    QTest::addColumn<bool>("toldByAction"); // the action that asked shows its own box
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("debugDialog");

    QTest::newRow("success") << "200" << "成功" << "" << "3" << false << false << false;
    QTest::newRow("page code OMB-") << "OMB-17" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("page code OGS-") << "OGS-3" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("lower-case prefix is not silent") << "ogs-3" << "失败" << "" << "3" << false << true << false;
    QTest::newRow("SYS-212") << "SYS-212" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("1001 with a message") << "1001" << "失败" << "" << "3" << false << false << false;
    QTest::newRow("error without a message") << "500" << "" << "detail" << "3" << false << false << false;
    QTest::newRow("error with a message") << "500" << "服务器忙" << "" << "3" << false << true << false;
    QTest::newRow("error detail, test client: debug dialog") << "500" << "服务器忙" << "detail" << "3" << false << false << true;
    QTest::newRow("error detail, production client: box") << "500" << "服务器忙" << "detail" << "2" << false << true << false;
    QTest::newRow("told by its action: no second box") << "500" << "服务器忙" << "detail" << "2" << true << false << false;
    QTest::newRow("told by its action, test client: debug dialog") << "500" << "服务器忙" << "detail" << "3" << true << false
                                                                  << true;
}

void tst_CTRVMainWindow::replyNotices()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, error);
    QFETCH(QString, clientType);
    QFETCH(bool, toldByAction);
    QFETCH(bool, shown);
    QFETCH(bool, debugDialog);
    loadMenus({});
    KXConfiger::instance()->setClientType(clientType);
    CTRVMainWindow *window = makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    ApiResponseHeader header;
    header.setReturnCode(code);
    header.setReturnMsg(message);
    header.setErrorMsg(error);
    header.setToldByAction(toldByAction);
    window->eventRouter()->onAppRemoteLogin(header);
    QCOMPARE(answerer.texts, shown ? QStringList{message} : QStringList());
    QCOMPARE(answerer.debugDialogs, debugDialog ? 1 : 0);
}

void tst_CTRVMainWindow::conflictLogsOut()
{
    loadMenus({});
    makeWindow();
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImLoggedInElsewhere, KXEventMessage());
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("您的账号在其他电脑上登录，您将退出系统！")});
    QCOMPARE(m_parts->exits, QList<int>{0});
    QCOMPARE(m_parts->restartArguments.size(), 1);
    QCOMPARE(m_parts->restartArguments.first().mid(m_parts->restartArguments.first().size() - 2),
             (QStringList{QStringLiteral("skip_update"), QStringLiteral("logout")}));
}

void tst_CTRVMainWindow::logoutAndRestartArguments()
{
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    DataContext::setAccessToken(QStringLiteral("tok-secret"));
    window->restart();
    window->logout(true, false);
    QCOMPARE(m_parts->restartArguments.size(), 2);
    const QStringList restart = m_parts->restartArguments.at(0);
    const QStringList logout = m_parts->restartArguments.at(1);
    QCOMPARE(restart.mid(0, restart.size() - 1), QCoreApplication::arguments() << QStringLiteral("skip_update"));
    // The token never stands on the command line.
    QVERIFY(!restart.join(QLatin1Char(' ')).contains(QStringLiteral("tok-secret")));
    KXRestartHandover::Content content;
    QVERIFY(KXRestartHandover::take(restart, &content));
    QCOMPARE(content.token, QStringLiteral("tok-secret"));
    QCOMPARE(logout, QCoreApplication::arguments() << QStringLiteral("skip_update") << QStringLiteral("logout"));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    QCOMPARE(sent(QStringLiteral("/trv2/oum110")).first().contains(QStringLiteral("workStatus")), false);
}

void tst_CTRVMainWindow::closeQuestionFollowsIni()
{
    loadMenus({});
    CTRVMainWindow *window = makeWindow();
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QString());
    {
        BoxAnswerer cancel(QStringLiteral("msgBox_btnCancel"));
        QVERIFY(!window->close());
        QCOMPARE(cancel.texts, QStringList{QStringLiteral("确认退出？")});
        QCOMPARE(cancel.hadCheckBox, QList<bool>{true});
    }
    QCOMPARE(m_parts->quits, 0);
    {
        BoxAnswerer yes(QStringLiteral("msgBox_btnYes"), true);
        QVERIFY(window->close());
        QCOMPARE(yes.texts.size(), 1);
    }
    QCOMPARE(m_parts->quits, 1);
    QCOMPARE(KXBusiUtils::ReadUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain")), QStringLiteral("0"));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    {
        BoxAnswerer none(QStringLiteral("msgBox_btnYes"));
        window->show();
        QVERIFY(window->close());
        QVERIFY(none.texts.isEmpty());
    }
    QCOMPARE(m_parts->quits, 2);
    // Set back to "1" by hand, the question comes again.
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QStringLiteral("1"));
    BoxAnswerer cancel(QStringLiteral("msgBox_btnCancel"));
    window->show();
    QVERIFY(!window->close());
    QCOMPARE(cancel.texts.size(), 1);
}

void tst_CTRVMainWindow::staffAreAskedEveryTime()
{
    loadMenus({});
    DataContext::setServiceStaff(true);
    CTRVMainWindow *window = makeWindow();
    KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QStringLiteral("0"));
    BoxAnswerer hangUp(QStringLiteral("msgBox_btnHangupQuit"));
    // The server holds its answer to the quick-reply use counts: the window
    // closes all the same, and the logout follows the answer.
    const QString counts = QStringLiteral("/trv2/cs013");
    QVERIFY(m_api.setRoute(counts, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    QVERIFY(window->close());
    QCOMPARE(hangUp.texts, QStringList{QStringLiteral("确定要退出?")});
    QCOMPARE(hangUp.hadCheckBox, QList<bool>{false});
    QCOMPARE(m_parts->quits, 1);
    QTRY_COMPARE(m_api.requests(counts).size(), 1);
    QVERIFY(sent(QStringLiteral("/trv2/oum110")).isEmpty());
    QVERIFY(m_api.release(counts));
    QTRY_COMPARE(sent(QStringLiteral("/trv2/oum110")).size(), 1);
    QCOMPARE(sent(QStringLiteral("/trv2/oum110")).first().value(QStringLiteral("workStatus")).toInt(), 2);
}

void tst_CTRVMainWindow::workStatusWaitsForTheServer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("meanwhile"); // "im events", "close" or "click" while the choice is out
    QTest::addColumn<int>("status");       // the own work status afterwards
    QTest::addColumn<QStringList>("told");

    const QString hold = QString::fromLatin1(KXJsonApiFake::Hold);
    const QString yes = KXApiTestTools::reply(QStringLiteral("200"));
    QTest::newRow("accepted") << hold << yes << QString() << 2 << QStringList();
    QTest::newRow("refused") << hold << QStringLiteral(R"({"retCode":"500","retMsg":""})") << QString() << 1
                             << QStringList{QStringLiteral("设置工作状态失败！")};
    QTest::newRow("server refused with its message")
            << hold << QStringLiteral(R"({"retCode":"500","retMsg":"客服不可挂起","errMsg":""})") << QString() << 1
            << QStringList{QStringLiteral("客服不可挂起")};
    // The client gives up waiting; the answer is released only afterwards.
    QTest::newRow("no answer (time-out)") << hold << yes << "time out" << 1
                                          << QStringList{WriteVerdict::noAnswerText()};
    QTest::newRow("window closed before the answer") << hold << yes << "close" << 2 << QStringList();
    QTest::newRow("second click while out") << hold << yes << "click" << 2 << QStringList();
    QTest::newRow("IM events while out") << hold << yes << "im events" << 2 << QStringList();
}

// While the server holds its answer to a chosen work status the window's
// loop turns and the state button waits, whatever IM events ask it to show;
// the status changes with a yes only, a failure is told once, and one choice
// sends one request.
void tst_CTRVMainWindow::workStatusWaitsForTheServer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(QString, meanwhile);
    QFETCH(int, status);
    QFETCH(QStringList, told);
    loadMenus({});
    m_rig.im->active = true;
    DataContext::updateMyself([](UserInfo &user) { user.workStatus = 1; });
    CTRVMainWindow *window = makeWindow();
    auto *state = window->findChild<CPushButtonOnlineState *>(QStringLiteral("pushButtonOnlineState"));
    QVERIFY(state && state->isEnabled());
    BoxAnswerer answerer(QStringLiteral("msgBox_btnOk"));
    const QString path = QStringLiteral("/trv2/oum111");
    QVERIFY(m_api.setRoute(path, behaviour, reply, 20));
    const bool timeOut = meanwhile == QLatin1String("time out");
    const int timeout = ApiServiceBase::DefaultTimeout;
    const int attempts = ApiServiceBase::DefaultAttempts;
    if (timeOut) {
        ApiServiceBase::DefaultTimeout = 1;
        ApiServiceBase::DefaultAttempts = 1;
    }
    window->onOnlineLeaveClicked();
    QTRY_COMPARE(m_api.requests(path).size(), 1);
    // The call took its time-out when it started.
    ApiServiceBase::DefaultTimeout = timeout;
    ApiServiceBase::DefaultAttempts = attempts;
    if (behaviour == QLatin1String(KXJsonApiFake::Hold)) {
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!state->isEnabled());
        QCOMPARE(DataContext::getMyself().workStatus, 1);
    }
    if (meanwhile == QLatin1String("close")) {
        delete m_window;
        m_window = nullptr;
        state = nullptr;
    } else if (meanwhile == QLatin1String("click")) {
        window->onOnlineEmptyClicked();
    } else if (meanwhile == QLatin1String("im events")) {
        EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImReconnected, KXEventMessage());
        EventMessageReceiver::instance()->on_message_event(KXPlatformEvent::ImConnected, KXEventMessage());
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!state->isEnabled());
    }

    if (behaviour == QLatin1String(KXJsonApiFake::Hold) && !timeOut)
        QVERIFY(m_api.release(path));
    if (!told.isEmpty())
        QTRY_COMPARE(answerer.texts, told);
    if (timeOut)
        QVERIFY(m_api.release(path));
    else if (state)
        QTRY_VERIFY(state->isEnabled());
    else
        QTRY_COMPARE(DataContext::getMyself().workStatus, status);
    QVERIFY(KXTestEnv::loopTurns());
    if (state)
        QVERIFY(state->isEnabled());
    QCOMPARE(answerer.texts, told);
    QCOMPARE(DataContext::getMyself().workStatus, status);
    QCOMPARE(sent(path).size(), 1);
    QCOMPARE(sent(path).first().value(QStringLiteral("workStatus")).toInt(), 2);
}

QTEST_MAIN(tst_CTRVMainWindow)
#include "tst_CTRVMainWindow.moc"
