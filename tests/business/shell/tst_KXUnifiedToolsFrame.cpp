/*
 * Sends page messages into a KXUnifiedToolsFrame through a recording browser and reads the outcome
 * from the scripts recorded on its view, from signals and from the visibility of the windows. Each
 * test gets a new runtime, two new windows and a new frame from init(). The capture function and
 * the message receivers are shared by the whole process, so cleanup() clears the function again.
 * The last test builds a second frame of its own to check the path from the receivers through an
 * event feed.
 */
#include "business/hubs/KXPageEventFeed.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/services/KXTools.h"
#include "business/services/PushMessage.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "support/browser/KXScript.h"
#include "tests/business/shell/KXPageTestTools.h"
#include "tests/business/shell/KXWindowShell.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

#include <memory>

namespace {

// The argument is a string holding JSON, here an empty object; a finished capture sends an object
// with one value in the same form.
const QString kCancelScript = QStringLiteral("window.jsBundle.ScreenShotCancel(\"{}\")");

} // namespace

// The tools page frame: its own page messages, the capture's answers and
// hidden windows, and push forwarding.
class tst_KXUnifiedToolsFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void messageDispatch_data();
    void messageDispatch();
    void capture_data();
    void capture();
    void capturedPictureReachesPage();
    void pushNoticesReachPage();
    void receiversFeedThePage();

private:
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
    KXWindowShell m_shell;
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<QWidget> m_toolsWindow;
    // Deleted by its parent m_toolsWindow, so the pointer is good only from init() to cleanup().
    KXUnifiedToolsFrame *m_frame = nullptr;
    KXRecordingBrowserView *m_view = nullptr;
};

void tst_KXUnifiedToolsFrame::init()
{
    // Must exist before the frame is built, because the frame's view is then fetched from this
    // runtime.
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    m_mainWindow = std::make_unique<QWidget>();
    // Both windows are shown, since capture() can only tell that they were hidden if they were
    // visible to begin with.
    m_mainWindow->show();
    m_shell.setMainWindow(m_mainWindow.get());
    m_shell.install();
    m_toolsWindow = std::make_unique<QWidget>();
    m_frame = new KXUnifiedToolsFrame(m_toolsWindow.get());
    // Read directly after the frame is built, while its view is still the last one made.
    m_view = m_runtime->lastView();
    m_toolsWindow->show();
    m_frame->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/tools.html"));
    // Keeps the event loop turning until the view has been created, so that the message below goes
    // to a view that exists.
    QTRY_VERIFY(m_view->isCreated());
    m_view->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading"), {}));
}

void tst_KXUnifiedToolsFrame::cleanup()
{
    // The tests install lambdas that refer to their own locals. Clearing the function keeps a
    // later capture from running one whose locals are gone.
    KXTools::setCaptureFunction(nullptr);
    // The frame goes with its window while the runtime its view came from still exists; the
    // runtime is therefore released last.
    m_toolsWindow.reset();
    // The shell outlives each test, so it lets go of the main window before that window is
    // deleted.
    m_shell.setMainWindow(nullptr);
    m_mainWindow.reset();
    m_runtime.reset();
}

void tst_KXUnifiedToolsFrame::messageDispatch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("captures");
    QTest::addColumn<uint>("uiEvent"); // 0: none
    QTest::addColumn<bool>("emitted");

    const QVariantMap some{{QStringLiteral("isHide"), true}, {QStringLiteral("x"), 1}};
    // Every row expects exactly one outcome: a capture, one UI event, or the message passed on by
    // signal. Case matters, as the rows in lower case show: they are not handled by the frame and
    // come out unchanged.
    QTest::newRow("capture") << "ScreenShotStart" << QVariantMap() << 1 << 0u << false;
    QTest::newRow("capture in lower case goes to the base") << "screenshotstart" << QVariantMap() << 0 << 0u << true;
    QTest::newRow("points page, parameters ignored") << "myintegral" << some << 0 << 1025u << false;
    QTest::newRow("agent refresh") << "updateAgent" << QVariantMap() << 0 << 1014u << false;
    QTest::newRow("agent refresh in other case") << "updateagent" << QVariantMap() << 0 << 0u << true;
    QTest::newRow("unknown message") << "openSomething" << some << 0 << 0u << true;
}

void tst_KXUnifiedToolsFrame::messageDispatch()
{
    QFETCH(QString, type);
    QFETCH(QVariantMap, params);
    QFETCH(int, captures);
    QFETCH(uint, uiEvent);
    QFETCH(bool, emitted);

    int captured = 0;
    // Only counts the calls; the empty pointer it returns means a capture without a picture.
    KXTools::setCaptureFunction([&captured] {
        ++captured;
        return std::shared_ptr<QPixmap>();
    });
    // The spies must be in place before the message is sent, as the results are read straight
    // afterwards without waiting.
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    QSignalSpy commands(m_frame, &KXBrowserFrame::jsCommnad);

    m_view->sendMessage(KXPageTestTools::command(type, params));

    QCOMPARE(captured, captures);
    // For "myintegral" there must be one event whose first argument is 1025; for a row with 0
    // there must be none.
    QCOMPARE(events.size(), uiEvent ? 1 : 0);
    if (uiEvent)
        QCOMPARE(events.first().first().toUInt(), uiEvent);
    QCOMPARE(commands.size(), emitted ? 1 : 0);
    if (emitted) {
        // Type and parameters must arrive as sent, so "updateagent" keeps its lower case.
        QCOMPARE(commands.first().at(0).toString(), type);
        QCOMPARE(commands.first().at(1).toMap(), params);
    }
}

void tst_KXUnifiedToolsFrame::capture_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("hidden");

    const QVariantMap hide{{QStringLiteral("isHide"), true}};
    const QVariantMap keep{{QStringLiteral("isHide"), false}};
    // Leaving isHide out must act like isHide false. Each choice is run with a picture and with a
    // cancel where the windows' return could differ.
    QTest::newRow("no parameters, picture") << QVariantMap() << true << false;
    QTest::newRow("no parameters, cancelled") << QVariantMap() << false << false;
    QTest::newRow("hide false") << keep << true << false;
    QTest::newRow("hide, picture") << hide << true << true;
    QTest::newRow("hide, cancelled") << hide << false << true;
    // The text "true" must count as the boolean true, so the windows are hidden here as well.
    QTest::newRow("hide as text") << QVariantMap{{QStringLiteral("isHide"), QStringLiteral("true")}} << false << true;
}

void tst_KXUnifiedToolsFrame::capture()
{
    QFETCH(QVariantMap, params);
    QFETCH(bool, picture);
    QFETCH(bool, hidden);

    QList<bool> visibleDuring;
    KXTools::setCaptureFunction([&] {
        // Runs in the middle of the capture and notes whether each window is visible at that
        // moment, the main window first.
        visibleDuring << m_mainWindow->isVisible() << m_toolsWindow->isVisible();
        return picture ? std::make_shared<QPixmap>(4, 3) : std::shared_ptr<QPixmap>();
    });
    m_view->sendMessage(KXPageTestTools::command(QStringLiteral("ScreenShotStart"), params));

    // With hiding on, the list must be {false, false}. Its length of two also proves that the
    // capture function ran just once.
    QCOMPARE(visibleDuring, QList<bool>({!hidden, !hidden}));
    // The windows must be back whether or not a picture was taken, so these checks hold for every
    // row.
    QVERIFY(m_mainWindow->isVisible());
    QVERIFY(m_toolsWindow->isVisible());
    const QStringList scripts = KXPageTestTools::pageScripts(m_view);
    // One capture gives the page one answer, either a cancel or a finish, and not both.
    QCOMPARE(scripts.size(), 1);
    if (!picture) {
        QCOMPARE(scripts.first(), kCancelScript);
    } else {
        QVERIFY(scripts.first().startsWith(QLatin1String("window.jsBundle.ScreenShotFinish(\"")));
    }
}

void tst_KXUnifiedToolsFrame::capturedPictureReachesPage()
{
    QImage drawn(5, 4, QImage::Format_ARGB32);
    drawn.fill(QColor(10, 200, 30));
    // A single pixel off the centre of an image that is not square makes a flipped, turned or
    // scaled picture fail the comparison.
    drawn.setPixelColor(2, 1, QColor(250, 0, 0));
    KXTools::setCaptureFunction([&drawn] { return std::make_shared<QPixmap>(QPixmap::fromImage(drawn)); });
    // Created before the message is sent, so that it covers the script run by the capture.
    KXLogCapture log("execute js:");
    m_view->sendMessage(KXPageTestTools::command(QStringLiteral("ScreenShotStart"), {}));
    QVERIFY(log.take().filter(QStringLiteral("base64")).isEmpty());

    const QStringList scripts = KXPageTestTools::pageScripts(m_view);
    QCOMPARE(scripts.size(), 1);
    // The picture stays out of the log and the page's console.
    QCOMPARE(m_view->scripts().filter(QStringLiteral("base64")).size(), 1);
    const QString prefix = QStringLiteral("window.jsBundle.ScreenShotFinish(");
    QVERIFY(scripts.first().startsWith(prefix) && scripts.first().endsWith(QLatin1Char(')')));
    // The single argument is a string literal holding a JSON object.
    const QString literal = scripts.first().mid(prefix.size(), scripts.first().size() - prefix.size() - 1);
    // Qt's parser is given an array, so the bare string literal is put in brackets first; element
    // 0 is then the text with its escapes resolved. That text is JSON itself and is parsed a
    // second time below.
    const QString json = QJsonDocument::fromJson("[" + literal.toUtf8() + "]").array().first().toString();
    const QJsonObject answer = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(answer.keys(), QStringList({QStringLiteral("value")}));
    const QString url = answer.value(QStringLiteral("value")).toString();
    const QString head = QStringLiteral("data:image/png;base64,");
    QVERIFY(url.startsWith(head));
    QImage decoded;
    QVERIFY(decoded.loadFromData(QByteArray::fromBase64(url.mid(head.size()).toLatin1()), "PNG"));
    // The decoded PNG may use another pixel format, so it is converted before comparing. PNG loses
    // nothing, which is why the images can be required to be equal.
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), drawn);
}

void tst_KXUnifiedToolsFrame::pushNoticesReachPage()
{
    PushMessage push;
    // This message raises a UI event and must add no script, since exactly two scripts are
    // expected at the end.
    m_view->sendMessage(KXPageTestTools::command(QStringLiteral("myintegral"), {}));
    // The same push is delivered twice and must reach the page twice; equal notices are not
    // merged.
    m_frame->on_message_received(push);
    m_frame->on_message_received(push);
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(push.toMap()).toJson(QJsonDocument::Compact));
    const QString expected = KXScript::call(QStringLiteral("window.jsBundle.onPushMessage"), {json});
    QCOMPARE(KXPageTestTools::pageScripts(m_view), QStringList({expected, expected}));
}

void tst_KXUnifiedToolsFrame::receiversFeedThePage()
{
    KXPageEventFeed feed;
    EventMessageReceiver::instance()->feedPages(&feed);
    KXPageEventFeed::install(&feed);
    // The feed is installed only while this frame is built, so the frame must connect to it in its
    // constructor. The one from init() was built without it. Being declared after the feed, this
    // frame is also destroyed before it.
    KXUnifiedToolsFrame frame(m_toolsWindow.get());
    KXPageEventFeed::install(nullptr);
    // Now the view of the second frame; m_view still belongs to the first.
    KXRecordingBrowserView *view = m_runtime->lastView();
    frame.loadUrl(QStringLiteral("http://127.0.0.1:9999/static/tools.html"));
    QTRY_VERIFY(view->isCreated());
    view->sendMessage(KXPageTestTools::command(QStringLiteral("removeloading"), {}));

    QSignalSpy events(&feed, &KXPageEventFeed::sgEventMessage);
    PushMessage push;
    push.busiType = QStringLiteral("1201");
    PushMessageReceiver::instance()->notifyPushMessage(push);
    // Raised after the push: it must come out of the feed's own signal and leave the page with
    // only the push script.
    EventMessageReceiver::instance()->notifyUIEvent(UIEventShortcut, KXEventMessage());
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(push.toMap()).toJson(QJsonDocument::Compact));
    QCOMPARE(KXPageTestTools::pageScripts(view),
             QStringList{KXScript::call(QStringLiteral("window.jsBundle.onPushMessage"), {json})});
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().first().toUInt(), uint(UIEventShortcut));
}

QTEST_MAIN(tst_KXUnifiedToolsFrame)
#include "tst_KXUnifiedToolsFrame.moc"
