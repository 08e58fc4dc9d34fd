/*
 * Runs a browser frame against a recording runtime: messages sent through the view play the page's
 * part, and the loads and scripts the view recorded show what the frame did. Most tests make a
 * frame, ask for an address, wait until the view is created and then send "removeloading", the
 * report that lets queued scripts run. The frame writes its console echoes into the same view as
 * scripts, so the helpers at the top separate page scripts from echoed lines. The runtime and the
 * operation table are renewed before each test function and data row.
 */
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/IJsOperationTable.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/hubs/KXPageEventFeed.h"
#include "business/services/PushMessage.h"
#include "support/browser/KXScript.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

#include <QPushButton>
#include <QtConcurrent>

#include <memory>
#include <thread>

namespace {

// Operation table that claims a single name and notes what is dispatched to it instead of carrying
// it out.
class RecordingTable : public IJsOperationTable
{
public:
    // The comparison is case-sensitive, so "OpenUrl" is not claimed; the row "table name in other
    // case" depends on that.
    bool contains(const QString &name) const override { return name == QLatin1String("openurl"); }
    void dispatch(const QString &name, const QVariantMap &params, KXBrowserFrame *frame) override
    {
        calls << name;
        lastParams = params;
    }
    QStringList calls;
    QVariantMap lastParams;
};

// Frame that can switch push forwarding on from outside and that notes the feed events delivered
// to it.
class PushFrame : public KXBrowserFrame
{
public:
    using KXBrowserFrame::KXBrowserFrame;
    void forwardPush() { setPushForwarding(true); }

    // Filled together with eventThreads: the entries at one index belong to the same event.
    QList<uint> events;
    QList<QThread *> eventThreads;

protected:
    void onEventMessage(uint type, const KXEventMessage &) override
    {
        events << type;
        // Taken during delivery, because the thread the handler runs on is what feedReachesFrames
        // checks.
        eventThreads << QThread::currentThread();
    }
};

// Builds the JSON text a page would send. The object's keys come out sorted, so a command with
// parameters reads {"params":{"url":"x"},"type":"openurl"}. Tests that compare the whole echoed
// text therefore write their JSON by hand.
QString command(const QString &type, const QVariantMap &params = {})
{
    QVariantMap map{{QStringLiteral("type"), type}};
    // Without parameters the key is left out altogether: {"type":"removeloading"}.
    if (!params.isEmpty())
        map.insert(QStringLiteral("params"), params);
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// Fixed end of an echo script, which looks like ["line"].forEach(...). It has to match the frame's
// text to the character, or echoes would be counted as page scripts.
const QString kConsoleTail = QStringLiteral("].forEach(function(l){console.log(l);})");

bool isConsoleScript(const QString &script)
{
    return script.startsWith(QLatin1Char('[')) && script.endsWith(kConsoleTail);
}

// The scripts the frame ran, without its console echoes.
QStringList pageScripts(const KXRecordingBrowserView *view)
{
    QStringList scripts;
    for (const QString &script : view->scripts()) {
        if (!isConsoleScript(script))
            scripts << script;
    }
    return scripts;
}

QStringList echoes(const KXRecordingBrowserView *view)
{
    QStringList lines;
    for (const QString &script : view->scripts()) {
        if (isConsoleScript(script)) {
            // The tail begins with the bracket that closes the array, so one character of it is
            // kept: ["a"].forEach(...) becomes ["a"]. Without the + 1 the text would not parse and
            // the echo would be lost.
            const QString list = script.left(script.size() - kConsoleTail.size() + 1);
            // One script may carry several lines. Parsing also undoes the JSON escapes, so callers
            // compare plain text.
            for (const QVariant &line : QJsonDocument::fromJson(list.toUtf8()).toVariant().toList())
                lines << line.toString();
        }
    }
    return lines;
}

} // namespace

// The browser frame on the recording runtime: loading, the script queue,
// page commands, echoes and their masking.
class tst_KXBrowserFrame : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test function, and around every row of those
    // with a _data function.
    void init();
    void cleanup();
    void addressWaitsForBrowser();
    void sameAddressLoadsOnce();
    void scriptsWaitForReadyReport();
    void navigationDropsQueuedScripts_data();
    void navigationDropsQueuedScripts();
    void scriptQueueIsBounded();
    void scriptsFromPoolThreadKeepOrder();
    void commandDispatch_data();
    void commandDispatch();
    void invalidCommandsAreLogged_data();
    void invalidCommandsAreLogged();
    void echoIsMaskedAndCut_data();
    void echoIsMaskedAndCut();
    void pushForwardedOnlyWhenAsked();
    void feedReachesFrames();
    void unhandledCommandsAreLogged_data();
    void unhandledCommandsAreLogged();
    void failedLoadShowsErrorView();

private:
    // Returns a frame whose page has reported ready and sets *view to its view. The view is a
    // child widget of the frame, so it must not be used after the returned frame is gone.
    std::unique_ptr<KXBrowserFrame> makeReadyFrame(KXRecordingBrowserView **view);

    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
    RecordingTable m_table;
};

void tst_KXBrowserFrame::init()
{
    // Has to exist before a test constructs its frame, since the tests ask it for lastView() right
    // afterwards.
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    // One test object serves all functions and rows, so the calls noted by the previous one must
    // be cleared.
    m_table = RecordingTable();
    IJsOperationTable::install(&m_table);
}

void tst_KXBrowserFrame::cleanup()
{
    // The frames are locals of the test functions and already destroyed here, so neither the table
    // nor the runtime is taken away from a living frame.
    IJsOperationTable::install(nullptr);
    m_runtime.reset();
}

// Takes a frame through load, creation and ready report. Callers start with one recorded load,
// that of page.html, and scripts they pass run without queueing.
std::unique_ptr<KXBrowserFrame> tst_KXBrowserFrame::makeReadyFrame(KXRecordingBrowserView **view)
{
    auto frame = std::make_unique<KXBrowserFrame>();
    *view = m_runtime->lastView();
    frame->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    KXRecordingBrowserView *made = *view;
    // QVERIFY cannot be used here because it returns without a value. A timeout only warns, and
    // the test's own checks then fail.
    if (!QTest::qWaitFor([made] { return made->isCreated(); }))
        qWarning("the recording view was not created");
    (*view)->sendMessage(command(QStringLiteral("removeloading")));
    return frame;
}

void tst_KXBrowserFrame::addressWaitsForBrowser()
{
    KXBrowserFrame frame;
    frame.show();
    frame.resize(320, 200);
    KXRecordingBrowserView *view = m_runtime->lastView();
    QCOMPARE(view->parentWidget(), &frame);
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/a b.html"));
    // The browser is created later, from the event loop. An address given before that is held back
    // and loaded once, when the view is there.
    QVERIFY(view->loads().isEmpty());
    QTRY_COMPARE(view->loads().size(), 1);
    QCOMPARE(view->loads().first(), QUrl(QStringLiteral("http://127.0.0.1:9999/static/a%20b.html")));
    // The size was set before the browser existed, so the view must pick it up at creation as well
    // as follow the later resize.
    QCOMPARE(view->geometry(), QRect(0, 0, 320, 200));
    frame.resize(500, 400);
    QCOMPARE(view->geometry(), QRect(0, 0, 500, 400));
}

void tst_KXBrowserFrame::sameAddressLoadsOnce()
{
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    const QString address = QStringLiteral("http://127.0.0.1:9999/static/page.html");
    // makeReadyFrame has loaded this address already, so the plain repeat leaves the count at 1.
    // The forced load, doReload() and setUrl() each add one, giving 2, 3 and 4, and the empty
    // address adds nothing.
    frame->loadUrl(address);
    QCOMPARE(view->loads().size(), 1);
    frame->loadUrl(address, true);
    QCOMPARE(view->loads().size(), 2);
    frame->doReload();
    QCOMPARE(view->loads().size(), 3);
    frame->setUrl(address);
    QCOMPARE(view->loads().size(), 4);
    frame->loadUrl(QString());
    QCOMPARE(view->loads().size(), 4);
}

void tst_KXBrowserFrame::scriptsWaitForReadyReport()
{
    KXBrowserFrame frame;
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    QTRY_VERIFY(view->isCreated());
    const QString first = KXScript::call(QStringLiteral("a"), {QStringLiteral("it's")});
    const QString second = KXScript::call(QStringLiteral("b"), {QStringLiteral("token")});
    frame.executeJavaScript(first);
    // The second argument makes the script quiet: it runs like the others but leaves no echo.
    frame.executeJavaScript(second, true);
    // A created view is not enough; scripts stay queued until the page itself reports ready.
    QVERIFY(pageScripts(view).isEmpty());
    QVERIFY(!frame.isPageReady());

    QStringList atSignal;
    // Copies the scripts at the moment of the signal, which shows that the queue has been run
    // before listeners hear removeLoading.
    connect(&frame, &KXBrowserFrame::removeLoading, this, [&] { atSignal = pageScripts(view); });
    // Written in mixed case on purpose: the report is recognised whatever its case.
    view->sendMessage(command(QStringLiteral("RemoveLoading")));
    QVERIFY(frame.isPageReady());
    QCOMPARE(atSignal, QStringList({first, second}));
    // The script runs unchanged; only its echo shows double quotes, and the
    // quiet one has none.
    QTRY_VERIFY(echoes(view).contains(QStringLiteral("c++ execute js: a(\"it\"s\")")));
    // Checked after the first script's echo has arrived. Earlier, the missing echo could simply
    // mean that none had been written yet.
    QCOMPARE(echoes(view).filter(QStringLiteral("b(")).size(), 0);

    // The page is ready now, so the script runs within the call, and a repeated script is not
    // dropped: 2 queued plus this one make 3.
    frame.executeJavaScript(first);
    QCOMPARE(pageScripts(view).size(), 3);
}

void tst_KXBrowserFrame::navigationDropsQueuedScripts_data()
{
    QTest::addColumn<bool>("byPage");
    QTest::newRow("client loads another address") << false;
    QTest::newRow("page navigates by itself") << true;
}

void tst_KXBrowserFrame::navigationDropsQueuedScripts()
{
    QFETCH(bool, byPage);
    KXBrowserFrame frame;
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/one.html"));
    QTRY_VERIFY(view->isCreated());
    // Meant for page one, which never reports ready. Running it in page two would call a function
    // that page may not have.
    frame.executeJavaScript(QStringLiteral("forOne()"));
    if (byPage)
        view->navigate(QUrl(QStringLiteral("http://127.0.0.1:9999/static/two.html")));
    else
        frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/two.html"));
    // Queued after the navigation, so it belongs to page two and must survive.
    frame.executeJavaScript(QStringLiteral("forTwo()"));
    view->sendMessage(command(QStringLiteral("removeloading")));
    QCOMPARE(pageScripts(view), QStringList{QStringLiteral("forTwo()")});
}

void tst_KXBrowserFrame::scriptQueueIsBounded()
{
    KXBrowserFrame frame;
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    QTRY_VERIFY(view->isCreated());
    // Ten more than the queue holds. The checks below expect exactly kMaxPendingScripts to run
    // with s0() still first, so overflow does not push out the oldest script.
    for (int i = 0; i < KXBrowserFrame::kMaxPendingScripts + 10; ++i)
        frame.executeJavaScript(QStringLiteral("s%1()").arg(i), true);
    view->sendMessage(command(QStringLiteral("removeloading")));
    const QStringList scripts = pageScripts(view);
    QCOMPARE(scripts.size(), KXBrowserFrame::kMaxPendingScripts);
    QCOMPARE(scripts.first(), QStringLiteral("s0()"));
}

void tst_KXBrowserFrame::scriptsFromPoolThreadKeepOrder()
{
    KXBrowserFrame frame;
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    QTRY_VERIFY(view->isCreated());
    frame.executeJavaScript(QStringLiteral("early()"));
    // The task uses the local frame by reference. No check stands between here and
    // waitForFinished(), because a failing one would return and destroy the frame under the
    // running task.
    QFuture<void> task = QtConcurrent::run([&frame] {
        for (int i = 0; i < 200; ++i)
            frame.executeJavaScript(QStringLiteral("pool%1()").arg(i), true);
    });
    // Sent while the task may still be running, so its calls can fall before, during or after the
    // switch from queueing to running.
    view->sendMessage(command(QStringLiteral("removeloading")));
    task.waitForFinished();
    const QStringList scripts = pageScripts(view);
    // One early script plus 200 from the task. The event loop does not run between the task's end
    // and this count, so the scripts must have reached the view by then.
    QCOMPARE(scripts.size(), 201);
    QCOMPARE(scripts.first(), QStringLiteral("early()"));
    // early() takes index 0, so pool0() is expected at index 1.
    for (int i = 1; i < scripts.size(); ++i)
        QCOMPARE(scripts.at(i), QStringLiteral("pool%1()").arg(i - 1));
}

void tst_KXBrowserFrame::commandDispatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tableCalls");
    QTest::addColumn<QString>("pageType"); // what reached jsCommnad, empty: nothing
    QTest::addColumn<int>("closes");

    const QString openurl = command(QStringLiteral("openurl"), {{QStringLiteral("url"), QStringLiteral("x")}});
    QTest::newRow("table operation") << openurl << QStringList{QStringLiteral("openurl")} << QString() << 0;
    // The table does not know this spelling, so the command goes to the page signal with its type
    // as written.
    QTest::newRow("table name in other case") << command(QStringLiteral("OpenUrl")) << QStringList{}
                                              << QStringLiteral("OpenUrl") << 0;
    QTest::newRow("page-specific command") << command(QStringLiteral("selectUser")) << QStringList{}
                                           << QStringLiteral("selectUser") << 0;
    // Unlike table names, the frame's built-in commands are matched in any case.
    QTest::newRow("close in any case") << command(QStringLiteral("CloseWindow")) << QStringList{} << QString() << 1;
    // Swallowed by the frame: neither the table nor the page signal sees it.
    QTest::newRow("mouse click ignored") << command(QStringLiteral("mouseclick")) << QStringList{} << QString() << 0;
}

// Checks all three destinations for each row, so a command that reaches its target and also a
// second one fails.
void tst_KXBrowserFrame::commandDispatch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tableCalls);
    QFETCH(QString, pageType);
    QFETCH(int, closes);
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    // The spies are attached once the frame is ready, so they count only the command under test.
    QSignalSpy page(frame.get(), &KXBrowserFrame::jsCommnad);
    QSignalSpy close(frame.get(), &KXBrowserFrame::closeBrowser);
    view->sendMessage(text);
    QCOMPARE(m_table.calls, tableCalls);
    QCOMPARE(page.count(), pageType.isEmpty() ? 0 : 1);
    // The guard keeps first() from being called on an empty spy.
    if (!pageType.isEmpty())
        QCOMPARE(page.first().first().toString(), pageType);
    QCOMPARE(close.count(), closes);
}

void tst_KXBrowserFrame::invalidCommandsAreLogged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");

    QTest::newRow("not JSON") << QStringLiteral("hello") << QStringLiteral("invalid json format js command: hello");
    // Empty text takes the same path as broken JSON, with nothing after the colon.
    QTest::newRow("empty") << QString() << QStringLiteral("invalid json format js command: ");
    QTest::newRow("no type") << QStringLiteral("{\"params\":{}}")
                             << QStringLiteral("js command without type: {\"params\":{}}");
}

void tst_KXBrowserFrame::invalidCommandsAreLogged()
{
    QFETCH(QString, text);
    QFETCH(QString, warning);
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    QSignalSpy page(frame.get(), &KXBrowserFrame::jsCommnad);
    // Must come before the message is sent. Qt Test fails the row if this exact warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    view->sendMessage(text);
    QCOMPARE(page.count(), 0);
}

void tst_KXBrowserFrame::echoIsMaskedAndCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("secret"); // must appear in no echo and no log line

    // A command with an access token is echoed by its type alone, none of its parameters.
    const QString withParams = QStringLiteral("{\"type\":\"perfectOrganInfo\",\"params\":{\"accessToken\":\"T0KEN\"}}");
    QTest::newRow("token: type only") << withParams << QStringLiteral("c++ receive js command line: perfectOrganInfo")
                                      << QStringLiteral("T0KEN");
    // With a password only the value is replaced; the rest of the command stays readable.
    const QString password = QStringLiteral("{\"type\":\"x\",\"params\":{\"passWord\":\"S3CRET\"}}");
    QTest::newRow("password masked") << password
                                     << QStringLiteral("c++ receive js command line: {\"type\":\"x\",\"params\":{\"passWord\":\"******\"}}")
                                     << QStringLiteral("S3CRET");
    const QString longText = QStringLiteral("{\"type\":\"x\",\"params\":{\"p\":\"%1\"}}").arg(QString(1200, QLatin1Char('a')));
    // The limit includes the prefix: prefix and command together are cut to 1000 characters, then
    // six dots follow, 1006 in all.
    QTest::newRow("long command cut") << longText
                                      << (QStringLiteral("c++ receive js command line: ") + longText).left(1000) + QStringLiteral("......")
                                      << QString();
}

void tst_KXBrowserFrame::echoIsMaskedAndCut()
{
    QFETCH(QString, text);
    QFETCH(QString, echo);
    QFETCH(QString, secret);
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    // Started after makeReadyFrame, so the line for its "removeloading" does not count towards the
    // single one expected below.
    KXLogCapture log("js command");
    view->sendMessage(text);
    // Echoes are written with a delay, hence the wait; on failure the lines that did arrive are
    // printed.
    QTRY_VERIFY2(echoes(view).contains(echo), qPrintable(echoes(view).join(QLatin1Char('\n'))));
    // A row without a secret has to skip this, since each string contains the empty one.
    if (!secret.isEmpty()) {
        QVERIFY(!view->scripts().join(QString()).contains(secret));
        const QStringList lines = log.take();
        QCOMPARE(lines.size(), 1);
        QVERIFY(!lines.first().contains(secret));
    }
}

void tst_KXBrowserFrame::pushForwardedOnlyWhenAsked()
{
    KXRecordingBrowserView *plainView = nullptr;
    auto plain = makeReadyFrame(&plainView);
    PushFrame forwarding;
    // Read right after its frame is constructed, because lastView() moves on with each new frame.
    KXRecordingBrowserView *view = m_runtime->lastView();
    forwarding.forwardPush();
    forwarding.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/tools.html"));
    QTRY_VERIFY(view->isCreated());
    view->sendMessage(command(QStringLiteral("removeloading")));

    PushMessage push;
    // Both frames get the same message directly, so the switch set by forwardPush() is what makes
    // them differ.
    plain->on_message_received(push);
    forwarding.on_message_received(push);
    QCOMPARE(pageScripts(plainView).size(), 0);
    const QStringList scripts = pageScripts(view);
    QCOMPARE(scripts.size(), 1);
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(push.toMap()).toJson(QJsonDocument::Compact));
    // The page receives the message as one string argument holding compact JSON, not as an object
    // literal.
    QCOMPARE(scripts.first(), KXScript::call(QStringLiteral("window.jsBundle.onPushMessage"), {json}));
}

void tst_KXBrowserFrame::feedReachesFrames()
{
    KXPageEventFeed feed;
    // Installed before the frame is made, so that the frame finds the feed to connect to.
    KXPageEventFeed::install(&feed);
    PushFrame frame;
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.forwardPush();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/tools.html"));
    QTRY_VERIFY(view->isCreated());
    view->sendMessage(command(QStringLiteral("removeloading")));
    // The frame is connected to the feed object by now, so deliveries go on although the feed is
    // no longer installed.
    KXPageEventFeed::install(nullptr);

    PushMessage push;
    push.busiType = QStringLiteral("1201");
    emit feed.sgPushMessage(push);
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(push.toMap()).toJson(QJsonDocument::Compact));
    // No wait is needed: a message emitted on the frame's own thread is delivered within the emit.
    QCOMPARE(pageScripts(view), QStringList{KXScript::call(QStringLiteral("window.jsBundle.onPushMessage"), {json})});

    // Events and notices of other threads arrive on the frame's own. A
    // thread of its own: a pool task's future, waited for before a worker
    // took it, would run it on this thread.
    emit feed.sgEventMessage(1017u, KXEventMessage());
    std::thread([&feed, push] {
        emit feed.sgEventMessage(23u, KXEventMessage());
        emit feed.sgPushMessage(push);
    }).join();
    // The worker's signals are queued to this thread and arrive only when the event loop runs,
    // which QTRY_COMPARE takes care of.
    QTRY_COMPARE(frame.events, QList<uint>({1017u, 23u}));
    QCOMPARE(frame.eventThreads, QList<QThread *>({QThread::currentThread(), QThread::currentThread()}));
    QTRY_COMPARE(pageScripts(view).size(), 2);
    // The same message went out twice, so both scripts must be identical.
    QCOMPARE(pageScripts(view).last(), pageScripts(view).first());
}

void tst_KXBrowserFrame::unhandledCommandsAreLogged_data()
{
    QTest::addColumn<bool>("listened"); // someone connected to jsCommnad
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");  // the log line; empty: none

    const QString secret = QStringLiteral("{\"type\":\"payNow\",\"params\":{\"passWord\":\"S3CRET\",\"accessToken\":\"T0KEN\"}}");
    QTest::newRow("nobody listens") << false << command(QStringLiteral("selectUser"))
                                    << QStringLiteral("page command not handled: selectUser");
    QTest::newRow("type only, never the parameters") << false << secret
                                                     << QStringLiteral("page command not handled: payNow");
    // The type comes from the page and can have any length; of these 100 characters the log keeps
    // 64.
    QTest::newRow("long type cut") << false << command(QString(100, QLatin1Char('t')))
                                   << QStringLiteral("page command not handled: ") + QString(64, QLatin1Char('t'));
    QTest::newRow("a listener handles it") << true << command(QStringLiteral("selectUser")) << QString();
    // Silent even with no listener, since the frame deals with it before the page signal.
    QTest::newRow("built-in command") << false << command(QStringLiteral("mouseclick")) << QString();
}

void tst_KXBrowserFrame::unhandledCommandsAreLogged()
{
    QFETCH(bool, listened);
    QFETCH(QString, text);
    QFETCH(QString, line);
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    QStringList received;
    // Connected only in the row that asks for it. A QSignalSpy would not do for the others,
    // because it connects to the signal and is a listener itself.
    if (listened)
        connect(frame.get(), &KXBrowserFrame::jsCommnad, this, [&received](const QString &type) { received << type; });
    KXLogCapture log("kx.business.cef3");
    view->sendMessage(text);
    // Compares the whole list, so an extra line in this category fails the row too.
    QCOMPARE(log.take(), line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(received.size(), listened ? 1 : 0);
}

void tst_KXBrowserFrame::failedLoadShowsErrorView()
{
    KXRecordingBrowserView *view = nullptr;
    auto frame = makeReadyFrame(&view);
    frame->resize(300, 200);
    // A child widget counts as visible only while its parent is shown, so the frame must be on
    // screen for the checks below.
    frame->show();
    view->finishLoad(true);
    // The error view may not exist yet, and a successful load must not bring one up.
    QVERIFY(!frame->errorView() || !frame->errorView()->isVisible());

    KXLogCapture log("kx.business.cef3");
    view->finishLoad(false);
    CLoadingWnd *errorView = frame->errorView();
    QVERIFY(errorView);
    QVERIFY(errorView->isVisible());
    QCOMPARE(errorView->geometry(), frame->rect());
    QCOMPARE(log.take().size(), 1);
    auto *retry = errorView->findChild<QPushButton *>(QStringLiteral("pushButtonReload"));
    QVERIFY(retry && retry->isVisible());

    // The retry loads the page again and shows it loading; a second failure
    // shows the error again, a success takes the view away.
    const int loads = view->loads().size();
    retry->click();
    QCOMPARE(view->loads().size(), loads + 1);
    QCOMPARE(view->loads().last(), view->loads().first());
    QVERIFY(errorView->isVisible());
    // The same view stays up during the retry and only changes state: 1 while the page loads
    // again, 3 once that load has failed.
    QCOMPARE(errorView->loadingState(), 1);
    view->finishLoad(false);
    QVERIFY(errorView->isVisible());
    QCOMPARE(errorView->loadingState(), 3);
    view->finishLoad(true);
    QVERIFY(!errorView->isVisible());
    // Brings the error back, so that the next step shows a new address taking it away at once,
    // before that load has finished.
    view->finishLoad(false);
    frame->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/other.html"));
    QVERIFY(!errorView->isVisible());
}

QTEST_MAIN(tst_KXBrowserFrame)
#include "tst_KXBrowserFrame.moc"
