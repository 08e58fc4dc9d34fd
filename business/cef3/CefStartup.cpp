/*
 * Prepares the process for embedded pages and keeps the one browser runtime in s_runtime. Control
 * passes from initCef, which lets only the client's own process go on, to startBrowserRuntime,
 * which fills the engine's environment variables and then installs the runtime. The warm-up timer
 * and shutdownCef work on that same pointer.
 */
#include "business/cef3/CefStartup.h"

#include "business/cef3/KxCefApp.h"
#include "support/browser/KXWebEngineRuntime.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>

namespace {

KXWebEngineRuntime *s_runtime = nullptr;

} // namespace

// The first matching argument decides. "--type=renderer" gives Renderer, "--type=gpu" and
// "--type=Renderer" give Other, and a bare "--type" gives Other whatever follows it.
CefProcessRole cefProcessRole(const QStringList &arguments)
{
    const QString prefix = QStringLiteral("--type=");
    for (const QString &argument : arguments) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size()) == QLatin1String("renderer") ? CefProcessRole::Renderer
                                                                            : CefProcessRole::Other;
        if (argument == QLatin1String("--type"))
            return CefProcessRole::Other;
    }
    return CefProcessRole::Browser;
}

int initCef(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (cefProcessRole(arguments) != CefProcessRole::Browser)
        std::exit(0);
    // Qt WebEngine shares its OpenGL context with the widgets; it must be
    // said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return -1;
}

void startBrowserRuntime(bool devTools, const KXOriginPolicy &trustedOrigins)
{
    if (!s_runtime) {
        // The variables are set before the runtime is made, and a second call leaves them alone.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                KxCefApp::chromiumFlags(QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")),
                                        KxCefApp::browserSwitches(QString()))
                    .toLocal8Bit());
        const QString debugging = KxCefApp::remoteDebuggingAddress(devTools);
        // With no address computed, one inherited from the environment is removed too.
        if (debugging.isEmpty())
            qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
        else
            qputenv("QTWEBENGINE_REMOTE_DEBUGGING", debugging.toLatin1());
        s_runtime = new KXWebEngineRuntime;
        KXBrowserRuntime::install(s_runtime);
    }
    s_runtime->setTrustedOrigins(trustedOrigins);
}

void warmUpBrowserRuntime(int delayMs)
{
    // The zero timer fires once a loop runs; the delay counts from there.
    QCoreApplication *app = QCoreApplication::instance();
    // Both timers have the application as context, so they end with it. The runtime is looked up
    // only when the second one fires.
    QTimer::singleShot(0, app, [app, delayMs] {
        QTimer::singleShot(delayMs, app, [] {
            if (s_runtime)
                s_runtime->warmUp();
        });
    });
}

void shutdownCef()
{
    delete s_runtime;
    // A warm-up timer that fires after this finds null and does nothing.
    s_runtime = nullptr;
}
