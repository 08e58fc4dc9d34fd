#include "business/shell/TRVStart.h"

#include "business/cef3/CefStartup.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/PlayerBrowser.h"
#include "business/context/ContextService.h"
#include "business/context/RunConfig.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/MessagePictures.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/KXPageEventFeed.h"
#include "business/hubs/SoundPlayer.h"
#include "business/imaging/QtImagingSetup.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/KXNotOpenedTeller.h"
#include "business/services/KXTools.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/KXClientMainWindowParts.h"
#include "business/shell/KXDeferredSteps.h"
#include "business/shell/KXFileDialogDates.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/LoginGuard.h"
#include "business/shell/MessageBoxDefaults.h"
#include "business/shell/StartupLogin.h"
#include "business/stores/DefaultPersistenceService.h"
#include "business/stores/ISessionHistoryStore.h"
#include "business/widgets/CKXWindowBase.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/AppHelper.h"
#include "platform/core/KXAppPaths.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "support/browser/KXOriginPolicy.h"
#include "support/kx_base/LoggerHelper.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QToolTip>
#include <QTranslator>

#include <cstdio>
#include <memory>

QString g_fontFamily = QStringLiteral("微软雅黑");

namespace {

Q_LOGGING_CATEGORY(lcStart, "kx.business.shell")

const QString kFallbackFamily = QStringLiteral("文泉驿微米黑");
const QString kFontResource = QStringLiteral("WenQuanYi Micro Hei.FOT");
constexpr int kMinPoolThreads = 10;
// Qt's own texts in Chinese, in Qt's translations folder.
const QString kQtTranslation = QStringLiteral("qtbase_zh_CN");
// The browser engine starts this long after the first event loop begins:
// time for the login dialog to be painted before the engine holds the thread.
constexpr int kBrowserWarmUpDelayMs = 300;

QStringList g_restartArguments;
QPointer<QWidget> g_mainWindow;
QString g_fallbackFontPath;

// Lines the log drops: harmless warnings of image and file code that would
// otherwise fill it.
const char *const kIgnoredLogTexts[] = {
    "libpng warning: iCCP: known incorrect sRGB profile",
    "libpng warning: iCCP: cHRM chunk does not match sRGB",
    "QFSFileEngine::open: No file name specified",
};
QtMessageHandler g_logHandler = nullptr;

void filteredLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    for (const char *ignored : kIgnoredLogTexts) {
        if (message.contains(QLatin1String(ignored)))
            return;
    }
    if (g_logHandler)
        g_logHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void startBrowser()
{
    startBrowserRuntime(KXConfiger::instance()->enableDevTools(), TRV::trustedOrigins());
}

std::function<IBusiProcess *()> busiProcessFactory()
{
    if (const auto &factory = TRV::RunConfig::instance()->busiProcessFactory())
        return factory;
    return [] { return new BusinessImpl(contextService()); };
}

// Runs the main window until its event loop ends; its result is the exit code.
// The login dialog, hidden, is torn down once the main window is up.
int runMainWindow(const QString &title, std::unique_ptr<QDialog> loginDialog)
{
    KXTools::startLocalServer();
    startBrowser(); // the local server's origin is known now
    static KXClientMainWindowParts parts;
    KXMainWindowParts::install(&parts);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<KXDeferredSteps> later;
    // The login's own work, building the window and drawing it are each long
    // enough that in one turn of the loop they would hold input and the IM
    // account's filing back for one long stall: the window is built at the
    // loop's first turn and shown at the next.
    QObject scope;
    QTimer::singleShot(0, &scope, [&window, &later, &title, &loginDialog] {
        const auto &factory = TRV::RunConfig::instance()->mainWindowFactory();
        window.reset(factory ? factory() : nullptr);
        if (!window) {
            qCCritical(lcStart) << "no main window to run";
            QCoreApplication::exit(0);
            return;
        }
        if (auto *base = dynamic_cast<CKXWindowBase *>(window.get()))
            base->InitWindow();
        TRV::setMainWindow(window.get());
        window->setWindowTitle(title);
        // Work the window does not show waits until it has been painted.
        later = std::make_unique<KXDeferredSteps>(window.get());
        later->add([] { KXTools::registerGlobalShotcut(); });
        later->add([dialog = std::shared_ptr<QDialog>(std::move(loginDialog))]() mutable { dialog.reset(); });
        QTimer::singleShot(0, window.get(), [shown = window.get()] { shown->show(); });
    });
    const int code = QCoreApplication::exec();
    TRV::setMainWindow(nullptr);
    later.reset();
    window.reset();
    KXMainWindowParts::install(nullptr);
    return code;
}

// The audio page plays the ".wav" sounds once the conversation page has made
// it; until then they are skipped.
void playOnAudioPage(const QString &wave, bool interrupt)
{
    PlayerBrowser *page = PlayerBrowser::instance();
    if (page && (interrupt || !page->isPlaying()))
        page->playMessage(wave);
}

// Avatar labels paint company and union logos from the files the contact
// store names.
QString storedLogoName(int type, const QString &id)
{
    return CFriendsImpl::instance()->getImgName(TRV_IMGTYPE(type), id, QString());
}

} // namespace

namespace TRV {

KXOriginPolicy trustedOrigins()
{
    KXConfiger *config = KXConfiger::instance();
    KXOriginPolicy policy;
    const QString port = KXTools::localServerPort();
    if (!port.isEmpty()) {
        policy.addOrigin(QStringLiteral("http://127.0.0.1:") + port);
        policy.addOrigin(QStringLiteral("http://localhost:") + port);
    }
    const QStringList hosts{config->getApiUrl(), config->getAutoUpdateUrl(), config->getAboutUrl(),
                            config->getHelpUrl(), config->getBusinessBaseUrl()};
    for (const QString &host : hosts) {
        const QUrl url(host);
        if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
            policy.addOrigin(url);
    }
    policy.addFolder(KXAppPaths::appDir());
    return policy;
}

QStringList &restartArguments()
{
    return g_restartArguments;
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *getMainWindow()
{
    return g_mainWindow;
}

void installFallbackFont()
{
    const QString source = KXAppPaths::path(QStringLiteral("font/wqy-microhei.ttf"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    QDir().mkpath(folder);
    if (!QFile::exists(target))
        QFile::copy(source, target);
    AppHelper::addFont(kFontResource, target);
    g_fallbackFontPath = target;
}

void applyApplicationNames()
{
    QCoreApplication::setApplicationVersion(RunConfig::instance()->fileVersion());
    QCoreApplication::setApplicationName(RunConfig::appCode());
    QGuiApplication::setApplicationDisplayName(RunConfig::appTitle());
}

void installTranslators(QCoreApplication *app)
{
    // The client's own texts are written in Chinese; Qt's dialogs and menus
    // (file dialogs, the edit menus of text fields, standard buttons) take
    // Qt's Chinese catalogue from its translations folder, whatever the
    // computer's language. Installed for the life of the application.
    // Dates, month and day names follow the same language: the default
    // locale is Chinese, and the file dialogs, which would take the system
    // locale's dates, are made to use it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    app->installEventFilter(new KXFileDialogDates(app));
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(app);
    if (translator->load(kQtTranslation, folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    qCWarning(lcStart).noquote() << "Qt's Chinese texts are missing from" << folder;
    delete translator;
}

void initApplication(QApplication *app)
{
    RunConfig *config = RunConfig::instance();
    app->setWindowIcon(QIcon(KXAppPaths::path(QStringLiteral("Resources/app_logo.png"))));
    applyApplicationNames();

    installTranslators(app);

    if (!QFontDatabase().families().contains(g_fontFamily)) {
        installFallbackFont();
        g_fontFamily = kFallbackFamily;
    }
    QFont font(g_fontFamily);
    font.setPixelSize(12);
    QApplication::setFont(font);
    QToolTip::setFont(font);

    // The login and IM start tasks share the pool with the pages' calls.
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < kMinPoolThreads) {
        pool->setMaxThreadCount(kMinPoolThreads);
        qDebug().noquote() << QStringLiteral("修改最大线程数为%1").arg(kMinPoolThreads);
    }

    if (const auto &handler = config->appInitHandler())
        handler(app);
}

void initLogging()
{
    LoggerHelper::initialize(KXAppPaths::path(QStringLiteral("config/kx4_logs.conf")));
    QtMessageHandler previous = qInstallMessageHandler(filteredLogHandler);
    if (previous != filteredLogHandler)
        g_logHandler = previous;
}

void shutdownApplication()
{
    shutdownCef();
    KXPlatform::instance()->uninit();
    LoginGuard::release();
    if (!g_fallbackFontPath.isEmpty())
        AppHelper::removeFont(kFontResource, g_fallbackFontPath);
    MessagePictures::release();
    KXTools::release();
    KXOssInterface::GetInstance()->UninitOss();
}

int start(int argc, char **argv)
{
    if (!KXConfiger::instance()->debugMode())
        AppHelper::setUnhandledExceptionFilter();
    const QString title = RunConfig::appTitle();
    // One process per machine is a rule of systems before Windows 7 only;
    // here two clients may run side by side, each account once (the login
    // guard).
    initCef(argc, argv);

    initMessageBoxDefaults();
    auto app = std::make_unique<QApplication>(argc, argv);
    initApplication(app.get());
    initLogging();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    qDebug().noquote() << "app start : " + StartupLogin::loggedArguments(arguments);

    // Pages may open from the login dialog on. The engine itself starts
    // once the dialog is up, while it waits for the user or the auto-login.
    startBrowser();
    warmUpBrowserRuntime(kBrowserWarmUpDelayMs);

    IContextService *context = contextService();
    auto *persistence = new DefaultPersistenceService(context);
    ISessionHistoryStore::install(persistence);
    KXPlatform::instance()->init(busiProcessFactory()(), persistence, new KXCodecImpl);
    KXPageEventFeed pageEvents;
    EventMessageReceiver::instance()->feedPages(&pageEvents);
    KXPageEventFeed::install(&pageEvents);
    SoundPlayer::setWavePlayer(&playOnAudioPage);
    JsOperations::instance();
    QtImagingSetup::install();
    KXNotOpenedTeller::install();
    CFriendsImpl::instance();
    KXAvatar::setImageNameResolver(&storedLogoName);

    int code = 0;
    std::unique_ptr<QDialog> loginDialog;
    if (StartupLogin::run(QCoreApplication::arguments(), RunConfig::instance()->loginDialogFactory(), &loginDialog))
        code = runMainWindow(title, std::move(loginDialog));

    ISessionHistoryStore::install(nullptr);
    KXPageEventFeed::install(nullptr);
    SoundPlayer::setWavePlayer(nullptr);
    KXAvatar::setImageNameResolver(nullptr);
    KXNotOpenedTeller::uninstall();
    shutdownApplication();
    JsOperations::destroyInstance();

    if (!g_restartArguments.isEmpty()) {
        // The first element is the program itself.
        const QStringList next = g_restartArguments.mid(1);
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), next,
                                     QCoreApplication::applicationDirPath())) {
            for (const QString &argument : next)
                KXRestartHandover::discard(argument); // nobody will read it
        }
    }
    app.reset();
    return code;
}

} // namespace TRV
