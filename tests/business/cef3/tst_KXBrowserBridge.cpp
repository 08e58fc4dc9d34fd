/*
 * Loads real pages in KXBrowserFrame and checks what gets from page to client and back. Two
 * servers offer the same pages on two ports, and the policy given to the browser runtime lists the
 * origin of the first one alone. A page sends JSON with type and params through
 * window.cpp.JS_COMMUNICATION, the frame emits it as jsCommnad, and the cases read it from a
 * signal spy; in the other direction they use executeJavaScript(). The order of set-up matters:
 * display, browser initialisation, application, servers, then the runtime with the known port.
 */
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/CefStartup.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/cef3/UserSelectBrowser.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/ListedSessions.h"
#include "platform/core/KXEventMessage.h"
#include "support/browser/KXBrowserRuntime.h"
#include "support/browser/KXScript.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>
#include <QtConcurrent>

#include <memory>

namespace {

// Sends 0 to 49 while the head is still being parsed and 50 to 99 on load, so the bridge has to
// exist before the first script runs and keep one order across both. The malformed calls come
// next, with the types of their results reported as 'api'. The ready report is last, spelt
// RemoveLoading here and removeloading in other pages; both must raise the removeLoading signal.
const char kOrderPage[] = R"(<!doctype html><html><head><script>
for (var i = 0; i < 50; ++i) window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'seq', params: {n: i}}));
function echo(text) { window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'echo', params: {text: text}})); }
</script></head><body><script>
window.addEventListener('load', function() {
  for (var i = 50; i < 100; ++i) window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'seq', params: {n: i}}));
  var answers = [window.cpp.JS_COMMUNICATION(42), window.cpp.JS_COMMUNICATION('a', 'b'), window.cpp.JS_COMMUNICATION()];
  window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'api', params: {answers: answers.map(function(a) { return typeof a; }).join(',')}}));
  window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'RemoveLoading'}));
});
</script></body></html>)";

// Opens the second page from the load handler, without a user's click.
const char kPopupPage[] = R"(<!doctype html><html><body><script>
window.addEventListener('load', function() { window.open('/static/target.html', '_blank'); });
</script></body></html>)";

// Reports its own address, so a case can tell that this page was loaded and from which origin.
const char kTargetPage[] = R"(<!doctype html><html><body><script>
window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'arrived', params: {href: location.href}}));
</script></body></html>)";

// The trusted page relays what its foreign sub-frame reports.
const char kHostPage[] = R"(<!doctype html><html><body><script>
window.addEventListener('message', function(e) {
  window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'probe', params: {report: e.data}}));
});
var f = document.createElement('iframe');
f.src = location.hash.substring(1);
document.body.appendChild(f);
</script></body></html>)";

// Served from the foreign origin: looks for the bridge and tries to reach it
// through the top page.
const char kProbePage[] = R"(<!doctype html><html><body><script>
var r = {cpp: typeof window.cpp, qt: typeof window.qt};
try {
  window.top.document.dispatchEvent(new CustomEvent('kx-bridge-message', {detail: JSON.stringify({type: 'leak'})}));
  r.dispatch = 'sent';
} catch (e) { r.dispatch = 'blocked'; }
parent.postMessage(JSON.stringify(r), '*');
</script></body></html>)";

// A foreign top page: tries the event the bridge listens to, then goes back
// to a trusted page, telling it whether it had window.cpp.
const char kForeignTopPage[] = R"(<!doctype html><html><body><script>
document.dispatchEvent(new CustomEvent('kx-bridge-message', {detail: JSON.stringify({type: 'leak'})}));
var had = typeof window.cpp;
setTimeout(function() { location.href = location.hash.substring(1) + '#' + had; }, 200);
</script></body></html>)";

// A page outside the policy has no bridge to report with, so it moves on to this one and passes
// its finding in the fragment. For 'back.html#undefined' the report says had = 'undefined'.
const char kBackPage[] = R"(<!doctype html><html><body><script>
window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'back', params: {had: location.hash.substring(1)}}));
</script></body></html>)";

// Asks the client for the user's conversations and reports the answer.
const char kSessionsPage[] = R"(<!doctype html><html><body><script>
function got(text) { window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'answer', params: {text: text}})); }
window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'removeloading'}));
window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'getSessions', params: {types: [], callback: 'got'}}));
</script></body></html>)";

// The same request from a foreign page, by every road it might try; then
// back to a trusted page.
const char kForeignSessionsPage[] = R"(<!doctype html><html><body><script>
window.got = function() {};
var ask = JSON.stringify({type: 'getSessions', params: {types: [], callback: 'got'}});
if (window.cpp) window.cpp.JS_COMMUNICATION(ask);
document.dispatchEvent(new CustomEvent('kx-bridge-message', {detail: ask}));
setTimeout(function() { location.href = location.hash.substring(1) + '#' + typeof window.cpp; }, 200);
</script></body></html>)";

// Reports a drop on the page, and a marker when asked to.
const char kDropPage[] = R"(<!doctype html><html><body style="margin:0;height:100vh"><script>
function report(t) { window.cpp.JS_COMMUNICATION(JSON.stringify({type: t})); }
document.addEventListener('dragover', function(e) { e.preventDefault(); });
document.addEventListener('drop', function(e) { e.preventDefault(); report('dropped'); });
function marker() { report('marker'); }
report('removeloading');
</script></body></html>)";

// The user-selection page as far as the dialog needs it: a click anywhere
// chooses.
const char kSelectPage[] = R"(<!doctype html><html><body style="margin:0;height:100vh"><script>
document.addEventListener('click', function() {
  window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'onGetSelectedUsers',
      params: {users: [{buId: 'u1'}, {roomId: 'r9'}], title: 'buyers'}}));
});
window.addEventListener('load', function() { window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'removeloading'})); });
</script></body></html>)";

// Records the UI events the browser posts.
class RecordingShell : public IChatShell
{
public:
    ChatOwnUser myself() const override { return {}; }
    bool isServiceStaff() const override { return false; }
    void setWorkStatus(int) override {}
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override
    {
        // Other events pass through the same function and would disturb the exact list the key
        // case compares.
        if (code != PageKeyPressed)
            return;
        // The info string holds the key code and the option the modifier mask: B without modifiers
        // is noted as "66/0".
        keys << QStringLiteral("%1/%2").arg(message.getInfoString()).arg(message.getOptionEnum());
    }
    QWidget *mainWindow() const override { return nullptr; }
    void showHistoryRecord(const QString &, const QDate &, const QString &) override {}
    QStringList keys; // code/mask
};

// The first argument of each recorded jsCommnad, in order of arrival, so that a comparison with a
// full list also catches repeated or unexpected commands.
QStringList types(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &call : spy)
        list << call.at(0).toString();
    return list;
}

// Gives the parameters of the first command of that type. Without a match the map is empty and
// values read from it turn into empty strings, so callers wait for the type to arrive first.
QVariantMap paramsOf(const QSignalSpy &spy, const QString &type)
{
    for (const QList<QVariant> &call : spy) {
        if (call.at(0).toString() == type)
            return call.at(1).toMap();
    }
    return {};
}

} // namespace

// Real pages in Qt WebEngine under a private Xvfb, served by tev-server: the
// page function, the order of its calls, scripts from other threads, pop-ups
// and the refusal of foreign origins.
class tst_KXBrowserBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandsArriveInOrder();
    void scriptFromPoolThreadReachesPage();
    void popupLoadsIntoSameView();
    void foreignFrameCannotReachClient();
    void foreignPageCannotReachClient();
    void keyPressReportedOnce();
    void pageAsksForSessions();
    void failedLoadShowsErrorView_data();
    void failedLoadShowsErrorView();
    void dropOnPageIsRefused();
    void selectUsersDialogTakesClicks();

private:
    QString trusted(const QString &page) const;
    QString foreign(const QString &page) const;
    // Replaces the server and sets the port. Both are changed even when false is returned, so the
    // port means something only after success.
    bool startServer(std::unique_ptr<KXTevServerProcess> &server, quint16 &port);

    std::unique_ptr<KXTevServerProcess> m_server;
    std::unique_ptr<KXTevServerProcess> m_foreignServer;
    KXJsonApiFake m_fake; // answers with HTTP error statuses
    quint16 m_port = 0;
    quint16 m_foreignPort = 0;
};

// The server object is created before the pages are written, because it names the directory they
// go to, and it is started after they are all in place.
bool tst_KXBrowserBridge::startServer(std::unique_ptr<KXTevServerProcess> &server, quint16 &port)
{
    server = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    // Both servers get the full set. The origin is then the one thing that differs between a page
    // from trusted() and the same page from foreign().
    const QList<QPair<const char *, const char *>> pages = {
        {"order.html", kOrderPage}, {"popup.html", kPopupPage}, {"target.html", kTargetPage},
        {"host.html", kHostPage},   {"probe.html", kProbePage}, {"foreign-top.html", kForeignTopPage},
        {"back.html", kBackPage}, {"sessions.html", kSessionsPage},
        {"foreign-sessions.html", kForeignSessionsPage}, {"drop.html", kDropPage},
        {"select.html", kSelectPage},
    };
    for (const auto &page : pages) {
        QFile file(server->staticDir() + QLatin1Char('/') + QLatin1String(page.first));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(page.second);
    }
    port = KXTestEnv::freeLoopbackPort();
    return server->start({QStringLiteral("-port=%1").arg(port),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                         {}, port);
}

void tst_KXBrowserBridge::initTestCase()
{
    QVERIFY(startServer(m_server, m_port));
    QVERIFY(startServer(m_foreignServer, m_foreignPort));
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    KXOriginPolicy policy;
    // Host and scheme are the same for both servers; the port alone makes the second one a
    // different origin. The policy can be filled in only after startServer() has chosen m_port,
    // and the runtime is started with the finished policy.
    policy.addOrigin(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    startBrowserRuntime(false, policy);
}

void tst_KXBrowserBridge::cleanupTestCase()
{
    // The browser goes down first, so that no page is still talking to a server when that server
    // is stopped.
    shutdownCef();
    for (auto *server : {m_server.get(), m_foreignServer.get()}) {
        // The second pointer stays null when initTestCase() gave up on the first server; QtTest
        // runs the clean-up in that case too.
        if (server) {
            server->interrupt();
            server->waitFinished();
        }
    }
}

QString tst_KXBrowserBridge::trusted(const QString &page) const
{
    return QStringLiteral("http://127.0.0.1:%1/static/%2").arg(m_port).arg(page);
}

QString tst_KXBrowserBridge::foreign(const QString &page) const
{
    return QStringLiteral("http://127.0.0.1:%1/static/%2").arg(m_foreignPort).arg(page);
}

void tst_KXBrowserBridge::commandsArriveInOrder()
{
    KXBrowserFrame frame;
    frame.resize(400, 300);
    frame.show();
    // The spies are connected before the load starts, since the page sends its first commands
    // while its head is being parsed.
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    frame.loadUrl(trusted(QStringLiteral("order.html")));
    // Waits for the page's ready report, then reaches the page unchanged.
    const QString text = QStringLiteral("it's \"quoted\" \\ \u2028 line\nend \U0001F600");
    // Called right after loadUrl(), before the page can have defined echo(), so the frame has to
    // keep the script until the page reports ready. The text holds quotes, a backslash, a line
    // break, U+2028 and a character outside the 16-bit range, which spoil a script literal or the
    // text itself when they are not escaped properly.
    frame.executeJavaScript(KXScript::call(QStringLiteral("echo"), {text}));

    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("echo")), 60000);
    QCOMPARE(ready.count(), 1);
    // 102 entries: a hundred 'seq', then 'api', then 'echo'. The ready report is not among them,
    // as it comes out as the removeLoading signal. 'echo' stands last because its script waited
    // for that report.
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        expected << QStringLiteral("seq");
    expected << QStringLiteral("api") << QStringLiteral("echo");
    QCOMPARE(types(commands), expected);
    // The position in the list must equal the number sent, across the change from head to load
    // handler at 50 as well.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(commands.at(i).at(1).toMap().value(QStringLiteral("n")).toInt(), i);
    // Calls without exactly one string send nothing and give undefined.
    QCOMPARE(paramsOf(commands, QStringLiteral("api")).value(QStringLiteral("answers")).toString(),
             QStringLiteral("undefined,undefined,undefined"));
    QCOMPARE(paramsOf(commands, QStringLiteral("echo")).value(QStringLiteral("text")).toString(), text);
    // The error view is made on a failed load; a page that loads leaves the pointer null.
    QVERIFY(!frame.errorView());
}

void tst_KXBrowserBridge::scriptFromPoolThreadReachesPage()
{
    KXBrowserFrame frame;
    frame.show();
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    frame.loadUrl(trusted(QStringLiteral("order.html")));
    // The page must be ready before the pool thread starts, so that this case is about the change
    // of thread and not about scripts kept back during loading.
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);

    QFuture<void> task = QtConcurrent::run([&frame] {
        for (int i = 0; i < 3; ++i)
            frame.executeJavaScript(KXScript::call(QStringLiteral("echo"), {QStringLiteral("pool %1").arg(i)}));
    });
    // Blocks the window thread until the pool task is done. executeJavaScript() therefore has to
    // hand its script over and return; if it waited for the window thread, both would stand still.
    task.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(types(commands).count(QStringLiteral("echo")), 3, 30000);
    QStringList texts;
    for (const QList<QVariant> &call : commands) {
        if (call.at(0).toString() == QLatin1String("echo"))
            texts << call.at(1).toMap().value(QStringLiteral("text")).toString();
    }
    // The three scripts came from one thread and must run in the order it issued them.
    QCOMPARE(texts, QStringList({QStringLiteral("pool 0"), QStringLiteral("pool 1"), QStringLiteral("pool 2")}));
}

void tst_KXBrowserBridge::popupLoadsIntoSameView()
{
    // Counted before the frame exists. The frame adds one; a window of its own for the pop-up
    // would make it two.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    KXBrowserFrame frame;
    frame.show();
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    frame.loadUrl(trusted(QStringLiteral("popup.html")));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("arrived")), 60000);
    QCOMPARE(paramsOf(commands, QStringLiteral("arrived")).value(QStringLiteral("href")).toString(),
             trusted(QStringLiteral("target.html")));
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore + 1); // the frame itself
}

void tst_KXBrowserBridge::foreignFrameCannotReachClient()
{
    KXBrowserFrame frame;
    frame.show();
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    // The host page takes the address of its sub-frame from the fragment. The top page is thus
    // inside the policy and the frame within it outside.
    frame.loadUrl(trusted(QStringLiteral("host.html")) + QLatin1Char('#') + foreign(QStringLiteral("probe.html")));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("probe")), 60000);
    // The report is JSON text inside a parameter of the command, so it needs a second parse after
    // the one the bridge has done.
    const QVariantMap report = QJsonDocument::fromJson(
        paramsOf(commands, QStringLiteral("probe")).value(QStringLiteral("report")).toString().toUtf8()).toVariant().toMap();
    QCOMPARE(report.value(QStringLiteral("cpp")).toString(), QStringLiteral("undefined"));
    QCOMPARE(report.value(QStringLiteral("qt")).toString(), QStringLiteral("undefined"));
    // Reaching for the document of a top page from another origin throws in the browser, and the
    // probe turns that into 'blocked'. 'sent' would mean the frame got through to the bridge's
    // event.
    QCOMPARE(report.value(QStringLiteral("dispatch")).toString(), QStringLiteral("blocked"));
    QVERIFY(!types(commands).contains(QStringLiteral("leak")));
}

void tst_KXBrowserBridge::foreignPageCannotReachClient()
{
    KXBrowserFrame frame;
    frame.show();
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    // The page fires the bridge's event at once and goes to back.html 200 ms later. A command
    // produced by that event would be recorded ahead of 'back'.
    frame.loadUrl(foreign(QStringLiteral("foreign-top.html")) + QLatin1Char('#') + trusted(QStringLiteral("back.html")));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("back")), 60000);
    QCOMPARE(paramsOf(commands, QStringLiteral("back")).value(QStringLiteral("had")).toString(),
             QStringLiteral("undefined"));
    // Compares the complete list, so any other command that got through on the way fails the case
    // too.
    QCOMPARE(types(commands), QStringList{QStringLiteral("back")});
}

void tst_KXBrowserBridge::keyPressReportedOnce()
{
    RecordingShell shell;
    IChatShell::install(&shell);
    KXBrowserFrame frame;
    frame.resize(400, 300);
    frame.show();
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    frame.loadUrl(trusted(QStringLiteral("order.html")));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    QWidget *page = nullptr;
    // Key events have to go to the widget that Qt WebEngine draws the page in. Its class is
    // internal to the library, hence the search by class name; if that name changes, no child
    // matches and the check below stops the case.
    for (QWidget *child : frame.findChildren<QWidget *>()) {
        if (child->inherits("QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget"))
            page = child;
    }
    QVERIFY(page);
    // Keys the page leaves alone come back as one report per key pressed
    // (QTest presses the modifier keys first; they have no Windows code
    // here), none for releases or characters. The last plain key marks the
    // end: reports arrive in order.
    QTest::keyClick(page, Qt::Key_B);
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(page, Qt::Key_C);
    QTRY_VERIFY_WITH_TIMEOUT(shell.keys.contains(QStringLiteral("67/0")), 30000);
    // B gives 66/0. Pressing Ctrl gives 0/2 and adding Alt gives 0/3, then A comes with both as
    // 65/3, and C ends the list as 67/0. A key reported twice, or a release reported at all, would
    // lengthen the list.
    QCOMPARE(shell.keys, QStringList({QStringLiteral("66/0"), QStringLiteral("0/2"), QStringLiteral("0/3"),
                                      QStringLiteral("65/3"), QStringLiteral("67/0")}));
    // The shell is a local variable, so it is uninstalled before it goes out of scope.
    IChatShell::install(nullptr);
}

void tst_KXBrowserBridge::pageAsksForSessions()
{
    ChatSession first;
    first.setID(QStringLiteral("union_1_2"));
    first.setName(QStringLiteral("联盟会话"));
    ChatSession second;
    second.setID(QStringLiteral("tev_3_9_room"));
    second.setName(QStringLiteral("采购群"));
    int asked = 0;
    // Captures the two sessions and the counter by reference. The function must not stay installed
    // after this case, which is why the last line takes it away.
    installListedSessions([&] {
        ++asked;
        return QList<ChatSession *>{&first, &second};
    });
    // Called for its effect and not its result: the operation table has to exist before the page
    // sends getSessions.
    JsOperations::instance();

    KXBrowserFrame frame;
    frame.show();
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    frame.loadUrl(trusted(QStringLiteral("sessions.html")));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("answer")), 60000);
    // The page hands back the text its callback received as a plain parameter, so the list is
    // parsed from that string.
    const QVariantList sessions = QJsonDocument::fromJson(
        paramsOf(commands, QStringLiteral("answer")).value(QStringLiteral("text")).toString().toUtf8()).toVariant().toList();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("联盟会话"));
    QVERIFY(sessions.at(0).toMap().value(QStringLiteral("sessionId")).toString().startsWith(QLatin1String("union_1_2@muc.")));
    QCOMPARE(sessions.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("采购群"));
    // One request from the page reads the list once.
    QCOMPARE(asked, 1);

    // From a foreign page the same request reaches nothing.
    commands.clear();
    frame.loadUrl(foreign(QStringLiteral("foreign-sessions.html")) + QLatin1Char('#') + trusted(QStringLiteral("back.html")));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("back")), 60000);
    QCOMPARE(paramsOf(commands, QStringLiteral("back")).value(QStringLiteral("had")).toString(),
             QStringLiteral("undefined"));
    QCOMPARE(types(commands), QStringList{QStringLiteral("back")});
    // The count has not moved: the request from the other origin did not get as far as asking for
    // the sessions.
    QCOMPARE(asked, 1);
    installListedSessions({});
}

void tst_KXBrowserBridge::failedLoadShowsErrorView_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("recovers"); // the server answers the retry

    // Rows that recover use the fake, whose route can be changed to a good answer between the
    // attempts. A file that is not there and a port nobody listens on stay as they are, so those
    // rows end at the error view.
    QTest::newRow("missing page") << "missing" << false;
    QTest::newRow("404 with a text body") << "404" << true;
    QTest::newRow("500 with a page") << "500" << true;
    QTest::newRow("refused port") << "refused" << false;
}

void tst_KXBrowserBridge::failedLoadShowsErrorView()
{
    QFETCH(QString, kind);
    QFETCH(bool, recovers);
    const QString path = QStringLiteral("/page") + kind;
    QString address;
    if (kind == QLatin1String("missing")) {
        address = trusted(QStringLiteral("missing.html"));
    } else if (kind == QLatin1String("refused")) {
        // The port is free when it is asked for and nothing is started on it, so the connection is
        // refused.
        address = QStringLiteral("http://127.0.0.1:%1/static/page.html").arg(KXTestEnv::freeLoopbackPort());
    } else {
        // The name of the row doubles as the HTTP status: "404" becomes 404 through toInt(). Both
        // rows send a body, so the frame has to go by the status and not by whether there is
        // something to display.
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Text, kind == QLatin1String("404") ? "404 page not found" : "<html><body>boom</body></html>",
                                0, kind.toInt()));
        address = m_fake.url(path);
    }

    QWidget host;
    host.resize(400, 300);
    // The host widget owns the frame through the parent link and deletes it at the end of the
    // case.
    auto *frame = new KXBrowserFrame(&host);
    frame->resize(host.size());
    host.show();
    frame->loadUrl(address);
    // The pointer is null until a load has failed, so it is tested before the visibility on each
    // turn of the wait.
    QTRY_VERIFY_WITH_TIMEOUT(frame->errorView() && frame->errorView()->isVisible(), 30000);
    CLoadingWnd *errorView = frame->errorView();
    QCOMPARE(errorView->loadingState(), 3);
    // The view lies over the whole frame, leaving none of the browser's own error page to be seen.
    QCOMPARE(errorView->geometry(), frame->rect());
    if (!recovers)
        return;

    // The route has to answer properly before the button is pressed, as the retry starts with the
    // click.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Text, QStringLiteral("fine")));
    // Found by its object name in the error view's form; renaming it there means changing it here.
    errorView->findChild<QPushButton *>(QStringLiteral("pushButtonReload"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!errorView->isVisible(), 30000);
    // One request failed and one succeeded. More are allowed, since the browser may ask again on
    // its own.
    QVERIFY(m_fake.requests(path).size() >= 2);
}

void tst_KXBrowserBridge::dropOnPageIsRefused()
{
    KXBrowserFrame frame;
    frame.resize(400, 300);
    frame.show();
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    frame.loadUrl(trusted(QStringLiteral("drop.html")));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);

    // A file dragged over the page from outside, as the window system hands
    // it to the window.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QCoreApplication::applicationFilePath())});
    // The events go to the native window's QWindow and not to a widget, so they pass through the
    // same dispatch as a real drag, with enter, move and drop in their natural order.
    QWindow *window = frame.windowHandle();
    QVERIFY(window);
    const QPoint at(200, 150);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at + QPoint(1, 0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at + QPoint(1, 0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(!enter.isAccepted());
    QVERIFY(!move.isAccepted());
    QVERIFY(!drop.isAccepted());

    // Sent after the drop and used as an end mark. Had the page been given the drop, 'dropped'
    // would stand before 'marker' in the list.
    frame.executeJavaScript(QStringLiteral("marker()"));
    QTRY_VERIFY_WITH_TIMEOUT(types(commands).contains(QStringLiteral("marker")), 30000);
    QCOMPARE(types(commands), QStringList{QStringLiteral("marker")});
    // A browser that takes a dropped file itself opens it in place of the page; the unchanged
    // address rules that out.
    QCOMPARE(frame.currentUrl(), trusted(QStringLiteral("drop.html")));
}

void tst_KXBrowserBridge::selectUsersDialogTakesClicks()
{
    SelectUsersDlg dialog;
    auto *page = dialog.findChild<UserSelectBrowser *>(QStringLiteral("frameSelUsers"));
    QVERIFY(page);
    QSignalSpy ready(page, &KXBrowserFrame::removeLoading);
    // Connected before the page loads, because the page's choice closes the dialog and the result
    // is read from this signal.
    QSignalSpy finished(&dialog, &QDialog::finished);
    page->loadUrl(trusted(QStringLiteral("select.html")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);

    // A click as the window system delivers it: to the dialog's window, which
    // finds the widget under the pointer. The page may take a moment to
    // accept input after it has loaded, so the click is repeated until it
    // chooses.
    const QPoint at = page->mapTo(&dialog, page->rect().center());
    // Each turn clicks once and allows 500 ms for the dialog to finish, for 30 seconds in all. The
    // inner wait returns as soon as the dialog has finished, so no further click follows a
    // successful one.
    const bool chosen = QTest::qWaitFor([&] {
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return QTest::qWaitFor([&finished] { return finished.count() > 0; }, 500);
    }, 30000);
    QVERIFY(chosen);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    // The page chose a user, u1, and a room, r9. Both count as targets, which makes two, but the
    // list of user ids holds the user alone.
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("u1")});
    QCOMPARE(dialog.selectedTargets().size(), 2);
}

// Written out because QTEST_MAIN leaves no room for steps ahead of the application object: the
// display must be up when QApplication connects to it, and initCef() has to run before the
// application is made. The display is declared first and so is destroyed last, after the test and
// the application.
int main(int argc, char **argv)
{
    KXXvfbDisplay xvfb;
    if (!xvfb.startForBrowser())
        return 1;
    initCef(argc, argv);
    QApplication app(argc, argv);
    tst_KXBrowserBridge test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KXBrowserBridge.moc"
