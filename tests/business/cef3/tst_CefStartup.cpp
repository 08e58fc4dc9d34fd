/*
 * Checks the decisions made from the command line before the browser starts: the role a process
 * plays and the Chromium switches it gets. The functions under test work on plain values, so the
 * tests need neither a window nor a browser, and a core application is enough to run them.
 */
#include "business/cef3/CefStartup.h"
#include "business/cef3/KxCefApp.h"

#include <QtTest>

class tst_CefStartup : public QObject
{
    Q_OBJECT
private slots:
    void processRole_data();
    void processRole();
    void browserSwitches();
    void remoteDebugging();
    void flagsJoined();
};

void tst_CefStartup::processRole_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("role");
    // An argument without --type, such as the client's own restart|token, still means the main
    // process.
    QTest::newRow("client itself") << QStringList{QStringLiteral("restart|token")} << int(CefProcessRole::Browser);
    QTest::newRow("render") << QStringList{QStringLiteral("--type=renderer")} << int(CefProcessRole::Renderer);
    // The type is compared with case: RENDERER is not the renderer, yet it is a type, so the
    // process does not count as the browser either.
    QTest::newRow("render, other case") << QStringList{QStringLiteral("--type=RENDERER")} << int(CefProcessRole::Other);
    QTest::newRow("gpu") << QStringList{QStringLiteral("--type=gpu-process")} << int(CefProcessRole::Other);
    QTest::newRow("no arguments") << QStringList{} << int(CefProcessRole::Browser);
}

void tst_CefStartup::processRole()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, role);
    QCOMPARE(int(cefProcessRole(arguments)), role);
}

void tst_CefStartup::browserSwitches()
{
    // An empty process type stands for the browser process; the renderer gets no extra switches.
    const QStringList own = KxCefApp::browserSwitches(QString());
    QCOMPARE(own, QStringList({QStringLiteral("--in-process-gpu"), QStringLiteral("--renderer-process-limit=2")}));
    QVERIFY(KxCefApp::browserSwitches(QStringLiteral("renderer")).isEmpty());
    for (const QString &unsafe : {QStringLiteral("--allow-running-insecure-content"),
                                  QStringLiteral("--allow-file-access-from-files"), QStringLiteral("--disable-web-security")})
        QVERIFY(!own.contains(unsafe));
}

void tst_CefStartup::remoteDebugging()
{
    // An empty address means no remote debugging; when on, it listens on the loopback address
    // alone.
    QCOMPARE(KxCefApp::remoteDebuggingAddress(false), QString());
    QCOMPARE(KxCefApp::remoteDebuggingAddress(true), QStringLiteral("127.0.0.1:8088"));
}

void tst_CefStartup::flagsJoined()
{
    // The double space yields no empty flag, and --in-process-gpu, present on both sides, is kept
    // once at its first place.
    QCOMPARE(KxCefApp::chromiumFlags(QStringLiteral("--disable-gpu  --in-process-gpu"), KxCefApp::browserSwitches(QString())),
             QStringLiteral("--disable-gpu --in-process-gpu --renderer-process-limit=2"));
}

QTEST_GUILESS_MAIN(tst_CefStartup)
#include "tst_CefStartup.moc"
