/*
 * Checks the table that runs the operations a page asks for and sends answers back to the page as
 * scripts. Most cases build a table from small lambdas, dispatch by name and look at what was
 * recorded; a recording browser view stands in for the real one. Queued operations run on a worker
 * thread, so the cases share a call list behind a mutex and use semaphores to hold the worker at a
 * chosen moment. Answer scripts are judged by running them in a JavaScript engine and comparing
 * the arguments the callback received, not by their text.
 */
#include "business/cef3/JsOperations.h"

#include "business/cef3/KXBrowserFrame.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>
#include <new>

namespace {

// One recorded run of an operation. Some cases fill in just the fields they compare and leave the
// others empty.
struct Call
{
    QString name;
    QVariantMap params;
    KXBrowserFrame *browser = nullptr;
    // True when the operation ran on the thread that constructed the test object, so false shows
    // that it ran on the worker.
    bool onCallerThread = false;
};

// Runs a script in a bare engine where callback `name` records its
// arguments; returns them.
QVariantList runInEngine(const QString &script, const QString &name)
{
    QJSEngine engine;
    // A dotted name cannot be declared as a function, so for window.jsBundle.openTab the recorder
    // is declared as openTab and also hung on the window.jsBundle object. A plain name such as cb
    // is declared as it stands.
    engine.evaluate(QStringLiteral("var received = null; var window = {jsBundle: {}};"
                                   "function %1() { received = Array.prototype.slice.call(arguments); }"
                                   "window.jsBundle.openTab = %1;")
                            .arg(name.contains(QLatin1Char('.')) ? QStringLiteral("openTab") : name));
    const QJSValue result = engine.evaluate(script);
    // A script that fails comes back as a one-element list holding the error, so the caller's
    // comparison fails and prints the reason. A script that runs but never calls the function
    // leaves received null, which turns into an empty list.
    if (result.isError())
        return {QStringLiteral("error: ") + result.toString()};
    return engine.globalObject().property(QStringLiteral("received")).toVariant().toList();
}

} // namespace

// Qt Test runs the private slots one after another on a single object, so the recorded calls carry
// over between cases. The cases that record calls therefore clear the list at their end.
class tst_JsOperations : public QObject
{
    Q_OBJECT
private slots:
    void answerCarriesTextsUnchanged_data();
    void answerCarriesTextsUnchanged();
    void openTabScript();
    void dispatchMatchesExactNamesOnly();
    void queuedOperationsRunInOrderOnWorker();
    void stopDropsWaitingEntries();
    void entriesOfDestroyedFrameAreDropped();
    void answersReachFrameFromAnyThread();
    void answerOfAClosedFrameMissesItsSuccessor();
    void extensionParamsLeaveOutReservedKeysAndFrame();

private:
    // A frame whose page has reported ready, so scripts reach its view.
    struct Page
    {
        std::unique_ptr<KXBrowserFrame> frame;
        // A plain pointer to the view that the runtime reported last when the frame was made; this
        // struct does not delete it.
        KXRecordingBrowserView *view = nullptr;
    };
    Page readyPage();
    // A table whose operations record their calls.
    std::unique_ptr<JsOperations> recordingTable(const QStringList &names);
    int callCount();
    // Guards m_calls, which the worker appends to while the test thread reads it. It is not
    // recursive, so code that holds it must not call callCount().
    std::mutex m_lock;
    QList<Call> m_calls;
    // Set when the test object is constructed; recordingTable() compares the running thread with
    // it.
    QThread *m_testThread = QThread::currentThread();
    KXRecordingBrowserRuntime m_runtime;
};

// Loads a page and plays the page's part in reporting ready. QVERIFY cannot be used in a function
// that returns a value, so a timeout just prints a warning and the callers check isPageReady()
// themselves.
tst_JsOperations::Page tst_JsOperations::readyPage()
{
    Page page;
    page.frame = std::make_unique<KXBrowserFrame>();
    // Read directly after the frame is made, because another frame made in between would change
    // which view is the last one.
    page.view = m_runtime.lastView();
    page.frame->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    KXRecordingBrowserView *view = page.view;
    KXBrowserFrame *frame = page.frame.get();
    // The message is sent once the view exists; the frame then has to process it before it counts
    // as ready, hence the second wait.
    if (QTest::qWaitFor([view] { return view->isCreated(); }))
        view->sendMessage(QStringLiteral("{\"type\":\"removeloading\"}"));
    if (!QTest::qWaitFor([frame] { return frame->isPageReady(); }))
        qWarning("the page did not get ready");
    return page;
}

// Builds a table in which each given name records its call. The lambdas keep a pointer to this
// test object, so the table has to go before it does; the cases hold their tables in local
// variables.
std::unique_ptr<JsOperations> tst_JsOperations::recordingTable(const QStringList &names)
{
    QList<JsOperations::Operation> operations;
    for (const QString &name : names) {
        // The name is captured by value because the loop's reference is gone by the time the
        // operation runs.
        operations.append({name, [this, name](JsOperations &, const QVariantMap &params, KXBrowserFrame *browser) {
                               std::lock_guard<std::mutex> lock(m_lock);
                               m_calls.append({name, params, browser, QThread::currentThread() == m_testThread});
                           }});
    }
    return std::make_unique<JsOperations>(operations, 1);
}

void tst_JsOperations::answerCarriesTextsUnchanged_data()
{
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QStringList>("texts");
    // False marks rows where answerScript() has to refuse by returning an empty script.
    QTest::addColumn<bool>("runs");

    const QString json = QStringLiteral("{\"a\":\"it's \\\"quoted\\\"\",\"b\":[1,2]}");
    QTest::newRow("compact JSON text") << "cb" << QStringList{json} << true;
    // Each of these would end a string literal of one kind, and ${z} would be evaluated inside a
    // template literal, so any quoting style the script uses is put to the test.
    QTest::newRow("single and double quotes, back-quote") << "cb" << QStringList{"it's \"x\" `y` ${z}"} << true;
    // The C++ literal stands for C:\dir\\n\' with one, two and one backslashes. A script that
    // escaped the quote but not the backslashes would end its string early or change their number.
    QTest::newRow("backslashes") << "cb" << QStringList{"C:\\dir\\\\n\\'"} << true;
    QTest::newRow("line feed, return, tab") << "cb" << QStringList{"a\nb\r\nc\td"} << true;
    // JavaScript engines before ES2019 treat these two characters as line ends inside a string
    // literal, although JSON allows them raw.
    QTest::newRow("line and paragraph separators") << "cb" << QStringList{QString::fromUtf8("a\u2028b\u2029c")}
                                                   << true;
    QTest::newRow("non-BMP text") << "cb" << QStringList{QString::fromUtf8("表情😀 𠮷")} << true;
    QTest::newRow("script end tag") << "cb" << QStringList{"</script><script>x()</script>"} << true;
    // Two texts have to arrive as two separate arguments, in the order given.
    QTest::newRow("two texts") << "on_read" << QStringList{"[[\"r1\"]]", "/tmp/a'b.xlsx"} << true;
    // The callback name also shows that a dollar sign, an underscore and a digit are accepted.
    QTest::newRow("empty text") << "$cb_1" << QStringList{QString()} << true;
    // This row and the next two are names that are no single identifier; letting them through
    // would put text chosen by the page into the script as code.
    QTest::newRow("dotted callback") << "window.cb" << QStringList{"x"} << false;
    QTest::newRow("callback with a call") << "alert(1);cb" << QStringList{"x"} << false;
    QTest::newRow("empty callback") << "" << QStringList{"x"} << false;
    QTest::newRow("no text") << "cb" << QStringList{} << false;
}

void tst_JsOperations::answerCarriesTextsUnchanged()
{
    QFETCH(QString, callback);
    QFETCH(QStringList, texts);
    QFETCH(bool, runs);

    const QString script = JsOperations::answerScript(callback, texts);
    // The emptiness of the script is the refusal signal, so it is compared in both directions
    // before the refused rows leave.
    QCOMPARE(!script.isEmpty(), runs);
    if (!runs)
        return;
    // The separators must not stand raw in the script, yet the comparison below still expects them
    // in the received argument, so they have to travel escaped.
    QVERIFY(!script.contains(QChar(0x2028)) && !script.contains(QChar(0x2029)));
    QVariantList expected;
    for (const QString &text : texts)
        expected.append(text);
    QCOMPARE(runInEngine(script, callback), expected);

    // The same text through a frame, and as compact JSON of a value.
    auto table = recordingTable({});
    Page page = readyPage();
    QVERIFY(page.frame->isPageReady());
    // The scripts are read straight after the call, with no turn of the event loop, so with this
    // last argument an answer from the test's thread has to reach the view before answer()
    // returns.
    table->answer(page.frame.get(), callback, texts, true);
    QCOMPARE(page.view->scripts().count(script), 1);
    // answerJson() sends one value, so the rows with two texts have no counterpart here.
    if (texts.size() == 1) {
        table->answerJson(page.frame.get(), callback, QVariantMap{{QStringLiteral("v"), texts.first()}}, true);
        const QString json = page.view->scripts().last();
        // Makes sure that the last script is the new JSON answer and not still the text answer
        // from above.
        QVERIFY(json != script);
        const QVariantList args = runInEngine(json, callback);
        QCOMPARE(args.size(), 1);
        // Parsed values are compared, not JSON text, so the check covers the content and not its
        // spelling.
        QCOMPARE(QJsonDocument::fromJson(args.first().toString().toUtf8()).toVariant(),
                 QVariant(QVariantMap{{QStringLiteral("v"), texts.first()}}));
    }
}

void tst_JsOperations::openTabScript()
{
    const QString script = makeOpenTabScript(QStringLiteral("qzMsg"));
    QVERIFY(script.startsWith(QLatin1String("window.jsBundle.openTab(")));
    // The compared text is exact: compact JSON with its keys in sorted order, param before type,
    // and an empty object when no param is passed.
    QCOMPARE(runInEngine(script, QStringLiteral("window.jsBundle.openTab")),
             QVariantList{QStringLiteral("{\"param\":{},\"type\":\"qzMsg\"}")});

    // The quote and the line separator are the two characters here that could break the script if
    // the JSON were pasted in unescaped.
    const QVariantMap param{{QStringLiteral("id"), QStringLiteral("o'1\u2028")}};
    const QVariantList args = runInEngine(makeOpenTabScript(QStringLiteral("order"), param),
                                          QStringLiteral("window.jsBundle.openTab"));
    QCOMPARE(QJsonDocument::fromJson(args.value(0).toString().toUtf8()).toVariant().toMap().value("param"),
             QVariant(param));
}

void tst_JsOperations::dispatchMatchesExactNamesOnly()
{
    auto table = recordingTable({QStringLiteral("readClipboard"), QStringLiteral("joinChatRoom")});
    KXBrowserFrame frame;
    QVERIFY(table->contains(QStringLiteral("readClipboard")));
    QVERIFY(!table->contains(QStringLiteral("ReadClipboard")));
    QVERIFY(!table->contains(QStringLiteral("JoinChatRoom")));

    // Neither of these names is in the table, the first because of its capital J. Both have to be
    // passed over silently, which the single recorded call below proves.
    table->dispatch(QStringLiteral("JoinChatRoom"), {}, &frame);
    table->dispatch(QStringLiteral("nothing"), {}, &frame);
    const QVariantMap params{{QStringLiteral("callback"), QStringLiteral("cb")}};
    // The operation takes m_lock on this same thread, so the test may lock it only after
    // dispatch() has returned; locking earlier would deadlock.
    table->dispatch(QStringLiteral("readClipboard"), params, &frame);

    // Operations that are not queued run at once, on the caller's thread,
    // with the page's parameters as sent.
    std::lock_guard<std::mutex> lock(m_lock);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls.first().name, QStringLiteral("readClipboard"));
    QCOMPARE(m_calls.first().params, params);
    QCOMPARE(m_calls.first().browser, &frame);
    QVERIFY(m_calls.first().onCallerThread);
    m_calls.clear();
}

void tst_JsOperations::queuedOperationsRunInOrderOnWorker()
{
    const QStringList queued{QStringLiteral("joinChatRoom"), QStringLiteral("createChatRoom"),
                             QStringLiteral("sendChatMessage"), QStringLiteral("quitChatRoom"),
                             QStringLiteral("createChatRoomId")};
    auto table = recordingTable(queued);
    QCOMPARE(table->queuedNames(), queued);
    KXBrowserFrame first;
    KXBrowserFrame second;
    // One name comes twice in a row and the order differs from that of the table, so a queue
    // sorted by name or by table position would be noticed.
    const QStringList names{QStringLiteral("sendChatMessage"), QStringLiteral("sendChatMessage"),
                            QStringLiteral("joinChatRoom"), QStringLiteral("quitChatRoom")};
    // n numbers the calls. Calls 0 and 2 come from the first frame and 1 and 3 from the second, so
    // the order has to hold across frames and not just within one.
    for (int i = 0; i < names.size(); ++i)
        table->dispatch(names.at(i), {{QStringLiteral("n"), i}}, i % 2 ? &second : &first);

    QTRY_COMPARE(callCount(), names.size());
    // Taken after the wait, since callCount() locks for itself and the worker needs the lock to
    // record.
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < names.size(); ++i) {
        const Call &call = m_calls.at(i);
        QCOMPARE(call.name, names.at(i));
        QCOMPARE(call.params.value(QStringLiteral("n")).toInt(), i);
        // A queued operation gets its params with two keys added, the operation's name under type
        // and the frame's address under browser. An operation run directly gets them as the page
        // sent them.
        QCOMPARE(call.params.value(QStringLiteral("type")).toString(), names.at(i));
        QCOMPARE(call.params.value(QStringLiteral("browser")).value<void *>(),
                 static_cast<void *>(i % 2 ? &second : &first));
        QCOMPARE(call.browser, i % 2 ? &second : &first);
        QVERIFY(!call.onCallerThread);
    }
    m_calls.clear();
}

void tst_JsOperations::stopDropsWaitingEntries()
{
    // The worker is held inside an earlier operation, so the entry below
    // waits in the queue when stop() comes.
    QSemaphore entered;
    // The pair forms a handshake: entered tells the test that the worker is inside the operation,
    // and release lets the worker go on.
    QSemaphore release;
    QList<JsOperations::Operation> operations{
            {QStringLiteral("joinChatRoom"),
             [this](JsOperations &, const QVariantMap &, KXBrowserFrame *) {
                 std::lock_guard<std::mutex> lock(m_lock);
                 m_calls.append(Call());
             }},
            {QStringLiteral("sendChatMessage"),
             [&](JsOperations &, const QVariantMap &, KXBrowserFrame *) {
                 entered.release();
                 release.acquire();
             }}};
    auto table = std::make_unique<JsOperations>(operations, 1);
    KXBrowserFrame frame;
    table->dispatch(QStringLiteral("sendChatMessage"), {}, &frame);
    // The bounded wait makes a worker that never starts fail the case after ten seconds instead of
    // hanging it.
    QVERIFY(entered.tryAcquire(1, 10000));
    table->dispatch(QStringLiteral("joinChatRoom"), {}, &frame);
    table->stop();
    QVERIFY(table->isStopped());
    // An entry that comes after stop() has to be dropped just like the one that was already
    // waiting.
    table->dispatch(QStringLiteral("joinChatRoom"), {}, &frame);
    // The worker has to be let go before the table is destroyed, because destruction waits for it.
    release.release();
    table.reset(); // waits for the worker to end
    // joinChatRoom would have added an entry on either dispatch, so zero shows that neither the
    // waiting nor the late one ran.
    QCOMPARE(callCount(), 0);
}

void tst_JsOperations::entriesOfDestroyedFrameAreDropped()
{
    QSemaphore entered;
    QSemaphore release;
    QList<JsOperations::Operation> operations{
            {QStringLiteral("joinChatRoom"),
             [&](JsOperations &, const QVariantMap &, KXBrowserFrame *) {
                 entered.release();
                 release.acquire();
             }},
            {QStringLiteral("sendChatMessage"), [this](JsOperations &, const QVariantMap &params, KXBrowserFrame *browser) {
                 std::lock_guard<std::mutex> lock(m_lock);
                 m_calls.append({QString(), params, browser, false});
             }}};
    JsOperations table(operations, 1);
    KXBrowserFrame kept;
    auto *gone = new KXBrowserFrame;
    table.dispatch(QStringLiteral("joinChatRoom"), {}, &kept);
    QVERIFY(entered.tryAcquire(1, 10000)); // the worker is busy with it
    table.dispatch(QStringLiteral("sendChatMessage"), {{QStringLiteral("n"), 1}}, gone);
    table.dispatch(QStringLiteral("sendChatMessage"), {{QStringLiteral("n"), 2}}, &kept);
    // The frame goes while its entry still waits behind the held operation, so the entry outlives
    // the frame that sent it.
    delete gone;
    release.release();

    QTRY_COMPARE(callCount(), 1);
    std::lock_guard<std::mutex> lock(m_lock);
    // The entry with n 1 was queued first. Had it run, it would be the first recorded call, so
    // finding 2 here shows that it was dropped and the later one was not.
    QCOMPARE(m_calls.first().params.value(QStringLiteral("n")).toInt(), 2);
    m_calls.clear();
}

void tst_JsOperations::answersReachFrameFromAnyThread()
{
    QList<JsOperations::Operation> operations{
            {QStringLiteral("sendChatMessage"),
             [](JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser) {
                 table.answer(browser, params.value(QStringLiteral("callback")).toString(),
                              {params.value(QStringLiteral("text")).toString()});
             }}};
    JsOperations table(operations, 1);
    Page page = readyPage();
    QVERIFY(page.frame->isPageReady());
    // Builds the script that a given text should lead to and looks for exactly that among the
    // scripts of the view.
    const auto answered = [&page](const QString &text) {
        return page.view->scripts().contains(JsOperations::answerScript(QStringLiteral("cb"), {text}));
    };
    table.dispatch(QStringLiteral("sendChatMessage"),
                   {{QStringLiteral("callback"), QStringLiteral("cb")}, {QStringLiteral("text"), QStringLiteral("one")}},
                   page.frame.get());
    // The answer is given on the worker's thread, so the test has to keep the event loop turning
    // until it reaches the view.
    QTRY_VERIFY(answered(QStringLiteral("one")));

    // A page that names no proper callback gets nothing; the next answer
    // still comes.
    const int scripts = page.view->scripts().size();
    table.dispatch(QStringLiteral("sendChatMessage"),
                   {{QStringLiteral("callback"), QStringLiteral("a();b")}, {QStringLiteral("text"), QStringLiteral("x")}},
                   page.frame.get());
    table.dispatch(QStringLiteral("sendChatMessage"),
                   {{QStringLiteral("callback"), QStringLiteral("cb")}, {QStringLiteral("text"), QStringLiteral("two")}},
                   page.frame.get());
    QTRY_VERIFY(answered(QStringLiteral("two")));
    // Entries run in order, so by the time the second answer is there the refused one has been
    // dealt with; the scripts added since the count was taken must not contain its callback.
    for (const QString &script : page.view->scripts().mid(scripts))
        QVERIFY2(!script.contains(QLatin1String("a();b")), qPrintable(script));
}

// A frame is closed while the worker runs its command, and the next frame is
// made in the very same place: the command's answer reaches neither.
void tst_JsOperations::answerOfAClosedFrameMissesItsSuccessor()
{
    QSemaphore entered;
    QSemaphore release;
    QList<JsOperations::Operation> operations{
            {QStringLiteral("sendChatMessage"),
             [&](JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser) {
                 entered.release();
                 release.acquire();
                 table.answer(browser, QStringLiteral("cb"), {params.value(QStringLiteral("text")).toString()});
             }}};
    JsOperations table(operations, 1);
    // Raw storage with the alignment of a frame lets two frames be built one after the other at
    // the same address, which the heap would not guarantee.
    alignas(KXBrowserFrame) unsigned char place[sizeof(KXBrowserFrame)];
    // Placement new has no matching delete, so the destructor is called by hand. Doing it in a
    // guard also covers an early return from a failed check, and clearing the pointer keeps a
    // frame from being destroyed twice.
    struct Placed
    {
        KXBrowserFrame *frame = nullptr;
        ~Placed() { reset(); }
        void reset()
        {
            if (frame)
                frame->~KXBrowserFrame();
            frame = nullptr;
        }
    } placed;
    placed.frame = new (place) KXBrowserFrame;
    table.dispatch(QStringLiteral("sendChatMessage"), {{QStringLiteral("text"), QStringLiteral("old")}}, placed.frame);
    QVERIFY(entered.tryAcquire(1, 10000));
    // The worker still holds the old address inside its operation when the frame there ends.
    placed.reset();
    placed.frame = new (place) KXBrowserFrame;
    KXBrowserFrame *next = placed.frame;
    KXRecordingBrowserView *view = m_runtime.lastView();
    next->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/next.html"));
    QVERIFY(QTest::qWaitFor([view] { return view->isCreated(); }));
    view->sendMessage(QStringLiteral("{\"type\":\"removeloading\"}"));
    QVERIFY(QTest::qWaitFor([next] { return next->isPageReady(); }));
    // The new frame asks too, so the table knows it under that address.
    table.dispatch(QStringLiteral("sendChatMessage"), {{QStringLiteral("text"), QStringLiteral("new")}}, next);
    // Two permits, one for the held command and one for the new frame's command that follows it.
    release.release(2);

    const QString fresh = JsOperations::answerScript(QStringLiteral("cb"), {QStringLiteral("new")});
    QTRY_VERIFY(view->scripts().contains(fresh));
    // The old command finishes before the new one starts, so once the new answer has arrived, a
    // stray old answer would already be among the scripts.
    QVERIFY(!view->scripts().contains(JsOperations::answerScript(QStringLiteral("cb"), {QStringLiteral("old")})));
}

void tst_JsOperations::extensionParamsLeaveOutReservedKeysAndFrame()
{
    auto table = recordingTable({});
    QCOMPARE(table->reservedKeys(), (QStringList{"roomId", "uid", "buids", "goto", "notice", "targetUID"}));
    KXBrowserFrame frame;
    const QVariantMap entry{{"roomId", "r1"},     {"uid", 1},           {"buids", QVariantList{1}},
                            {"goto", 1},          {"notice", "n"},      {"targetUID", 2},
                            {"type", "joinChatRoom"}, {"browser", QVariant::fromValue(static_cast<void *>(&frame))},
                            {"orderNo", "A-1"},   {"amount", 3}};
    // type stays although it is added by the queue, while browser is left out although it is not
    // one of the reserved keys.
    const QVariantMap expected{{"type", "joinChatRoom"}, {"orderNo", "A-1"}, {"amount", 3}};
    QCOMPARE(table->extensionParams(entry), expected);
}

// Takes the lock itself, which lets the waiting macros call it again and again while the worker
// records.
int tst_JsOperations::callCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls.size();
}

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(tst_JsOperations)
#include "tst_JsOperations.moc"
