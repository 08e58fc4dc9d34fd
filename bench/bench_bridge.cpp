// Page-to-client messages: 10,000 texts of 200 bytes through the page
// function window.cpp.JS_COMMUNICATION into the browser frame's command
// handler, against the same texts sent to a bare QWebChannel object in the
// same page (the channel the bridge itself rides on). Also the time from
// loading the page to its first command. Runs under its own Xvfb.

#include "business/cef3/CefStartup.h"
#include "business/cef3/KXBrowserFrame.h"
#include "support/browser/KXBrowserView.h"
#include "support/browser/KXScript.h"
#include "support/browser/KXWebEngineView.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>

namespace {

// Messages per round and side, so five rounds send 50,000 through each path.
constexpr int kMessages = 10000;
constexpr int kMessageBytes = 200;
constexpr int kRounds = 5;

// The hello is sent while the head is parsed and serves as the page's first command. message()
// pads its JSON to the full length: for i = 0 the unpadded text has 42 characters, so new
// Array(159).join('x') adds 158 and makes 200. For i = 9999 it has 45 and gets 155. The %1 is
// filled in when main writes the page to disk.
const char kPage[] = R"(<!doctype html><html><head><script>
window.cpp.JS_COMMUNICATION('{"type":"hello"}');
function message(i) {
  var text = JSON.stringify({type: 'bench', params: {i: i, pad: ''}});
  return JSON.stringify({type: 'bench', params: {i: i, pad: new Array(%1 - text.length + 1).join('x')}});
}
function runBridge(n) { for (var i = 0; i < n; ++i) window.cpp.JS_COMMUNICATION(message(i)); }
window.message = message;
</script></head><body></body></html>)";

// The baseline, run in the channel's isolated world of the same page.
const char kBaseline[] = R"((function(n) {
  var sink = window.kxChannel.objects.benchSink;
  for (var i = 0; i < n; ++i) {
    var text = JSON.stringify({type: 'bench', params: {i: i, pad: ''}});
    sink.receive(JSON.stringify({type: 'bench', params: {i: i, pad: new Array(%1 - text.length + 1).join('x')}}));
  }
})(%2))";

class Sink : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE is what lets the web channel offer this method to the page's script.
    Q_INVOKABLE void receive(const QString &text)
    {
        bytes += text.size();
        ++count;
    }
    int count = 0;
    qint64 bytes = 0;
};

// Counts the commands that reach the frame's handler, the hello included, and handles none of them
// further.
class BenchFrame : public KXBrowserFrame
{
public:
    using KXBrowserFrame::KXBrowserFrame;
    KXBrowserView *view() const { return m_app.view(); }
    int count = 0;
    qint64 firstCommandNs = -1;
    QElapsedTimer clock;

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override
    {
        // -1 means no command yet, so only the first one records its time. The clock has to be
        // started before the page is loaded.
        if (firstCommandNs < 0)
            firstCommandNs = clock.nsecsElapsed();
        ++count;
    }
};

// Runs the event loop until done() holds, which is how messages and script answers get delivered
// while main waits. It returns false once the timeout has passed. processEvents does not sleep
// when nothing is pending, so this polls continuously and adds little delay to a measured time.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The display comes first, since the browser start-up and QApplication below need one to
    // connect to.
    KXXvfbDisplay xvfb;
    if (!xvfb.startForBrowser())
        return 1;
    initCef(argc, argv);
    QApplication app(argc, argv);
    // The frame's debug lines would measure the terminal, not the bridge.
    QLoggingCategory::setFilterRules(QStringLiteral("js command.debug=false\nexecute js:.debug=false"));

    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    {
        // The inner scope closes the file, and so flushes it, before the server is started to
        // serve it.
        QFile page(server.staticDir() + QStringLiteral("/bench.html"));
        if (!page.open(QIODevice::WriteOnly))
            return 1;
        page.write(QByteArray(kPage).replace("%1", QByteArray::number(kMessageBytes)));
    }
    const quint16 port = KXTestEnv::freeLoopbackPort();
    if (!server.start({QStringLiteral("-port=%1").arg(port), QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                       QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                      {}, port)) {
        std::fprintf(stderr, "tev-server did not start\n");
        return 1;
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/static/bench.html").arg(port);
    KXOriginPolicy policy;
    // The origin is entered before the policy is handed to the browser runtime on the next line.
    policy.addOrigin(address);
    startBrowserRuntime(false, policy);

    int result = 0;
    {
        // This scope destroys the frame, its view and the sink before shutdownCef() runs.
        BenchFrame frame;
        frame.resize(800, 600);
        frame.show();
        auto *view = qobject_cast<KXWebEngineView *>(frame.view());
        // The page and its channel are used only once the view reports that it is created; a view
        // of another type makes the cast null and ends the run.
        if (!view || !waitFor([view] { return view->isCreated(); }))
            return 1;
        Sink sink;
        // Registered before the page loads, because a channel client learns of the published
        // objects when it connects.
        view->page()->webChannel()->registerObject(QStringLiteral("benchSink"), &sink);

        frame.clock.start();
        frame.loadUrl(address);
        // The first command is the page's hello, so the time covers loading, parsing and one trip
        // over the bridge.
        if (!waitFor([&frame] { return frame.count >= 1; }))
            return 1;
        const double firstCommandMs = frame.firstCommandNs / 1e6;
        // The channel must be up in the isolated world before the baseline.
        bool channelUp = false;
        // The channel object appears in the page asynchronously, so the script asks again until it
        // is there. Each pass waits for its answer, since the callback writes to locals of this
        // loop.
        while (!channelUp) {
            bool answered = false;
            view->page()->runJavaScript(QStringLiteral("!!(window.kxChannel && window.kxChannel.objects.benchSink)"),
                                        KXWebEngineView::channelWorld(), [&](const QVariant &v) {
                                            channelUp = v.toBool();
                                            answered = true;
                                        });
            waitFor([&answered] { return answered; });
        }

        // Each round starts on an idle page: the console echoes of the
        // bridge round must not weigh on the baseline that follows.
        const auto drain = [view] {
            // The answer to this trivial script comes only after the page has got through the
            // scripts sent before it.
            bool done = false;
            view->page()->runJavaScript(QStringLiteral("0"), [&done](const QVariant &) { done = true; });
            waitFor([&done] { return done; });
        };
        QList<double> bridgeRates;
        QList<double> channelRates;
        for (int round = 0; round < kRounds; ++round) {
            drain();
            // The frame's count is never reset, so each round aims at a count relative to its
            // start: after the hello, the first round runs from 1 to 10,001.
            const int startCount = frame.count;
            QElapsedTimer timer;
            timer.start();
            view->runScript(KXScript::call(QStringLiteral("runBridge"), {kMessages}));
            // The time stops when the last message has been handled on the client's side, not when
            // the script has finished sending.
            if (!waitFor([&] { return frame.count >= startCount + kMessages; }))
                return 1;
            bridgeRates << kMessages / (timer.nsecsElapsed() / 1e9);

            drain();
            // The sink is reset instead, so its target is the plain 10,000 in every round.
            sink.count = 0;
            timer.restart();
            // The first arg fills %1 with the message length and the second fills %2 with the
            // number of messages.
            view->page()->runJavaScript(QString::fromLatin1(kBaseline).arg(kMessageBytes).arg(kMessages),
                                        KXWebEngineView::channelWorld());
            if (!waitFor([&] { return sink.count >= kMessages; }))
                return 1;
            channelRates << kMessages / (timer.nsecsElapsed() / 1e9);
        }
        // The best round stands for each side, since other load on the machine can only slow a
        // round down. With best times of 0.5 s and 0.4 s the rates are 20,000 and 25,000 msg/s and
        // the ratio 0.80.
        const double bridge = *std::max_element(bridgeRates.begin(), bridgeRates.end());
        const double channel = *std::max_element(channelRates.begin(), channelRates.end());
        std::printf("bridge_messages_per_s %.0f msg/s\n", bridge);
        std::printf("bare_channel_messages_per_s %.0f msg/s\n", channel);
        std::printf("ratio %.2f\n", bridge / channel);
        std::printf("load_to_first_command %.1f ms\n", firstCommandMs);
        // Output to a pipe is buffered, so the figures are pushed out before the browser is shut
        // down.
        std::fflush(stdout);
    }
    shutdownCef();
    server.interrupt();
    server.waitFinished();
    return result;
}

#include "bench_bridge.moc"
