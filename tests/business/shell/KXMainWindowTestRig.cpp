/*
 * Sets up what a main-window test needs inside one process: temporary folders, a local API server,
 * a local object store holding two menu icons, and recorded client parts. setUp() points the
 * process-wide configuration and object store at those servers. Around a test function,
 * resetCase() installs new parts and clears shared state, while finishCase() deletes the window
 * and waits for background work. In between, a test fills DataContext through loadMenus() and
 * creates its window with makeWindow().
 */
#include "tests/business/shell/KXMainWindowTestRig.h"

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

const QString KXMainWindowTestRig::kBucket = QStringLiteral("icons");

KXMainWindowTestRig::BoxAnswerer::BoxAnswerer(const QString &button, bool tick) : m_button(button), m_tick(tick)
{
    // A modal box blocks the code that opened it but runs an event loop of its own, where this
    // timer still fires. Create the answerer before the call that opens the box.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    m_timer.start();
}

void KXMainWindowTestRig::BoxAnswerer::poll()
{
    QWidget *box = QApplication::activeModalWidget();
    if (!box || !box->isVisible())
        return;
    // Handled first and kept out of texts and hadCheckBox, so those lists hold only boxes answered
    // with the button.
    if (auto *dialog = dynamic_cast<CDebugMsgDlg *>(box)) {
        ++debugDialogs;
        dialog->reject();
        return;
    }
    auto *button = box->findChild<QPushButton *>(m_button);
    if (!button)
        return;
    auto *check = box->findChild<QCheckBox *>(QStringLiteral("msgChcekBox_question"));
    // Added in the same pass as the box's text, so entry n here belongs to entry n of texts.
    hadCheckBox << (check != nullptr);
    if (check && m_tick)
        check->setChecked(true);
    texts << box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->text();
    button->click();
}

QJsonObject KXMainWindowTestRig::menuItem(const QString &code, const QString &link, const QString &icon, int mode,
                                          const QString &toolsLink)
{
    // The name is built from the code: code "a1" gives the name "菜单a1".
    return {{QStringLiteral("code"), code}, {QStringLiteral("name"), QStringLiteral("菜单") + code},
            {QStringLiteral("pcLink"), link}, {QStringLiteral("pcIcon"), icon}, {QStringLiteral("mode"), mode},
            {QStringLiteral("toolsPcLink"), toolsLink}};
}

void KXMainWindowTestRig::setUp()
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
    // QImage::save() creates no folders, so the menu folder has to exist before the loop below.
    // The empty object put here is then overwritten with the real picture.
    m_store.putObject(kBucket, QStringLiteral("menu/orders_un.png"), QByteArray());
    QImage picture(30, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (const QString &key : {QStringLiteral("menu/orders_un.png"), QStringLiteral("menu/orders.png")})
        QVERIFY(picture.save(m_store.objectFile(kBucket, key), "PNG"));
    // The pool's default size follows the number of processor cores. A two-core machine is raised
    // to 4 threads, while one with eight keeps its 8.
    if (QThreadPool::globalInstance()->maxThreadCount() < 4)
        QThreadPool::globalInstance()->setMaxThreadCount(4);
}

void KXMainWindowTestRig::finishRun()
{
    // The store's workers end before the process's own exit-time clean-up.
    KXOssInterface::GetInstance()->UninitOss();
}

void KXMainWindowTestRig::resetCase()
{
    // The rig owns the parts and deletes them in finishCase(). They are installed before
    // makeWindow() runs, so the window's requests land in this case's recorder.
    m_parts = new RecordingParts;
    KXMainWindowParts::install(m_parts);
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_NONE);
    DataContext::setServiceStaff(false);
    MainWindowEventRouter::allowRemoteLoginRestart();
    QVERIFY(m_api.reset());
    QVERIFY(m_store.reset());
}

void KXMainWindowTestRig::finishCase()
{
    m_rig.im->active = false;
    // The window goes first, while its parts are still installed. The parts are then uninstalled
    // before they are deleted, so no installed pointer outlives its object. Deleting a null window
    // is harmless when a case made none.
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

void KXMainWindowTestRig::loadMenus(const QJsonArray &items)
{
    const QJsonObject result{{QStringLiteral("pcLeft"), items}};
    QVERIFY(m_api.setRoute(QStringLiteral("/trv2/sys108"), KXJsonApiFake::Json,
                           KXApiTestTools::reply(QStringLiteral("200"), result)));
    // Asked on a thread of its own, as the login task asks at login.
    ApiResponse<AppMenuRoot> reply;
    // join() makes the reference to the local reply valid for the whole call and the reply
    // complete before it is read. This thread's event loop stands still meanwhile, so the server's
    // answer must not depend on it.
    std::thread([&reply] { ApiService::instance()->getAppMenus(&reply); }).join();
    QVERIFY(reply.isSuccess());
    DataContext::setAppMenus(reply.getBody());
}

CTRVMainWindow *KXMainWindowTestRig::makeWindow()
{
    // Call this once per case: m_window holds a single window, and that is the one finishCase()
    // deletes.
    m_window = new CTRVMainWindow;
    m_window->setLogoutPauseMs(0);
    m_window->InitWindow();
    return m_window;
}
