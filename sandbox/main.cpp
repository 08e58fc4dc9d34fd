// kxsandbox: runs the local demo service until SIGTERM or SIGINT.
//
//   kxsandbox [--app-dir DIR] [--config-file NAME] [--api-delay-ms N] [--no-login] [--start-page CODE] [--fresh]
//
// What the client changes is kept under DIR/sandbox and found again at the
// next start; --fresh forgets it and the demo user's stored conversations,
// and starts the demo story anew.
// Once everything listens it prints "name value" lines (api, update, objects,
// xmpp, domain, ca, config, user, pages, state) and then "ready", and keeps
// running.
// On a start failure it prints the reason on stderr and exits with 1.

#include "sandbox/KXSandbox.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe here; the event loop reads the byte.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

bool watchSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // No window of its own: the offscreen platform gives it the fonts that
    // letter the logos, with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The storage classes it borrows report every statement at debug level.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption appDir(QStringLiteral("app-dir"), QStringLiteral("The client's application folder."),
                                    QStringLiteral("dir"));
    const QCommandLineOption configFile(QStringLiteral("config-file"),
                                        QStringLiteral("The client's configuration file name."),
                                        QStringLiteral("name"), KXSandbox::defaultConfigFile());
    const QCommandLineOption delay(QStringLiteral("api-delay-ms"),
                                   QStringLiteral("Every JSON-API answer waits this long."), QStringLiteral("ms"),
                                   QStringLiteral("0"));
    const QCommandLineOption noLogin(QStringLiteral("no-login"),
                                     QStringLiteral("Write no remembered login for the client."));
    const QCommandLineOption startPage(QStringLiteral("start-page"),
                                       QStringLiteral("The menu code of the page the client opens first."),
                                       QStringLiteral("code"));
    const QCommandLineOption fresh(QStringLiteral("fresh"),
                                   QStringLiteral("Forget what earlier runs kept and start the demo story anew."));
    parser.addOptions({appDir, configFile, delay, noLogin, startPage, fresh});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!watchSignals()) {
        err << "kxsandbox: cannot watch signals\n";
        return 1;
    }
    KXSandbox::Options options;
    options.appDir = parser.value(appDir);
    options.configFile = parser.value(configFile);
    options.apiDelayMs = parser.value(delay).toInt();
    options.rememberLogin = !parser.isSet(noLogin);
    options.startPage = parser.value(startPage);
    options.fresh = parser.isSet(fresh);

    KXSandbox sandbox;
    if (!sandbox.start(options)) {
        err << "kxsandbox: " << sandbox.errorString() << '\n';
        return 1;
    }
    const KXSandbox::DemoUser user = KXSandbox::demoUsers().first();
    out << "api " << sandbox.apiUrl() << '\n'
        << "update " << sandbox.updateUrl() << '\n'
        << "objects " << sandbox.objectStoreUrl() << '\n'
        << "xmpp 127.0.0.1:" << sandbox.xmppPort() << '\n'
        << "domain " << KXSandbox::domain() << '\n'
        << "ca " << sandbox.caFile() << '\n'
        << "config " << sandbox.configPath() << '\n'
        << "user " << user.account << ' ' << user.password << '\n'
        << "pages " << sandbox.pageOffer().version << '\n'
        << "state " << sandbox.statePath() << (sandbox.firstStart() ? " new" : " kept") << '\n'
        << "ready" << Qt::endl;

    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        app.quit();
    });
    const int code = app.exec();
    sandbox.stop();
    return code;
}
