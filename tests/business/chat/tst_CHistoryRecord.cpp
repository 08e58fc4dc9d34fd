/*
 * Tests the chat history window from its widgets down to its data, using a real SQLite store in a
 * temporary directory and a fake JSON server. initTestCase builds the shared world once: one room
 * with six stored messages around one chosen day. Before each test, init gives the server its
 * default answer again, so a changed route does not reach the next test. The tests then drive the
 * window by searchDateMsgs, clicks or key presses and compare the message ids on its pages. Day
 * pages come from worker tasks, so their results are waited for, while keyword results are
 * compared at once.
 */
#include "business/chat/CHistoryRecord.h"

#include "business/api/records/MsgRecordsBody.h"
#include "business/chat/CHistoryMessageList.h"
#include "business/chat/CHistoryTranscriptView.h"
#include "business/chat/ConversationViews.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/TextMessage.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteVerdict.h"
#include "business/shell/KXClientMainWindowParts.h"
#include "business/stores/ISessionHistoryStore.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXChatViewScene.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kMessagesPath = QStringLiteral("/trv2/rms004");
const QDate kDay(2026, 3, 10);

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The instant of a China-time wall clock: days are China's.
quint64 at(const QDate &day, const QTime &time)
{
    // China is eight hours ahead of UTC, so 00:00 on 10 March is 16:00 UTC on 9 March. Times made
    // in the machine's own zone could move the messages at the edges of the day into a
    // neighbouring day.
    return quint64(BeiJingTime::at(day, time).toMSecsSinceEpoch());
}

// The ids on one page, in the order shown. The cast is unchecked, so this works only while the
// pages are CHistoryMessageList objects. clientShowsChatBubbles installs other views and therefore
// reads the scene instead of calling this.
QStringList shown(CHistoryRecord &window, int page)
{
    return static_cast<CHistoryMessageList *>(window.transcript(page))->shownIds();
}

// A successful server answer holding exactly one text message. Whatever day the client asks for,
// the fake returns this same record, so the time passed here decides where the message belongs.
QString dayReply(const QString &id, quint64 time, const QString &text)
{
    // The body is JSON kept as text inside the record, not a nested object. The id and the text go
    // in unescaped, so neither may contain a quote or a backslash.
    const QString body = QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"%1\",\"content\":{\"text\":\"%2\"}}")
                                 .arg(id, text);
    // QJsonValue has no unsigned 64-bit form, hence the cast to qint64.
    const QJsonObject record{{QStringLiteral("timePeg"), qint64(time)},
                             {QStringLiteral("sengderJid"), QStringLiteral("200@kx.test")},
                             {QStringLiteral("body"), body}};
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{QStringLiteral("msgList"), QJsonArray{record}}});
}

// The shell as far as the history dialog asks it: the main window only.
class MainWindowShell : public IChatShell
{
public:
    // Borrowed from the test that opens the dialog; the shell never deletes it.
    QWidget *main = nullptr;
    ChatOwnUser myself() const override { return {}; }
    bool isServiceStaff() const override { return false; }
    void setWorkStatus(int) override {}
    void notifyUIEvent(unsigned, const KXEventMessage &) override {}
    QWidget *mainWindow() const override { return main; }
    void showHistoryRecord(const QString &, const QDate &, const QString &) override {}
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, calls initTestCase once and
// init before each test, and pairs a slot with the rows of its _data twin. The server's request
// log, the worker pool and the room's session live on between tests, which is why some tests drain
// the pool or count requests from a starting value.
class tst_CHistoryRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dayView();
    void failedDayIsTold_data();
    void failedDayIsTold();
    void tabsAndReturn();
    void calendarBounds();
    void keywordSearch_data();
    void keywordSearch();
    void emptyKeyword();
    void unknownSessionAndEarlyClose();
    void dialogOverMainWindow();
    void enterInTheDialogSearches_data();
    void enterInTheDialogSearches();
    void laterDaySearchWins();
    void clientShowsChatBubbles();

private:
    // Returns a QPointer because closing the dialog destroys the record: the tests see that as the
    // pointer turning null.
    QPointer<CHistoryRecord> showOverMainWindow(QWidget *main);
    void store(const QString &id, unsigned type, quint64 time, const QString &text = QString());

    QTemporaryDir m_dir;
    KXSqliteHistoryStore *m_store = nullptr;
    KXJsonApiFake m_fake;
    // Set in initTestCase before the first store() call, which files its messages under this id.
    QString m_room;
};

void tst_CHistoryRecord::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("history.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    ISessionHistoryStore::install(m_store);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    // When this check fails, initTestCase ends here and Qt Test skips all the test functions, so
    // no test runs against a missing server.
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;

    // The stored history of one room: the chosen day from its first second
    // to its last, and its neighbours.
    m_room = QStringLiteral("tev_1_history@muc.kx.test");
    // The times probe both edges of the day. "before" is one second too early and "next" falls
    // exactly on the following midnight, so four of the six belong to kDay. The texts serve the
    // keyword search: three contain "Hello", and "late" has it in lower case only.
    store(QStringLiteral("before"), 2, at(kDay.addDays(-1), QTime(23, 59, 59)), QStringLiteral("Hello before"));
    store(QStringLiteral("midnight"), 2, at(kDay, QTime(0, 0)), QStringLiteral("Hello world"));
    store(QStringLiteral("picture"), 5, at(kDay, QTime(9, 0)));
    store(QStringLiteral("file"), 6, at(kDay, QTime(10, 0)));
    store(QStringLiteral("late"), 2, at(kDay, QTime(23, 59, 59)), QStringLiteral("see you, hello"));
    store(QStringLiteral("next"), 2, at(kDay.addDays(1), QTime(0, 0)), QStringLiteral("Hello next"));
    // The room becomes a session known to the context, unlike the ids used in
    // unknownSessionAndEarlyClose and laterDaySearchWins. It is added after the messages are
    // stored, so the load below finds all six.
    ChatSession room;
    room.setID(m_room);
    context()->OnAddSession(room);
    // The fixture's SQLite connection belongs to this thread: the stored
    // messages are loaded here, before any day task runs.
    QCOMPARE(context()->LoadKXMessages(m_room).size(), 6);
}

void tst_CHistoryRecord::init()
{
    QVERIFY(m_fake.reset());
    // The default day holds one message that the local store lacks. Noon puts it between "file" at
    // 10:00 and "late" at 23:59:59, so its place shows whether the two sources are merged by time.
    // Its text matches none of the searched keywords, so search results stay the same whether or
    // not an earlier test has merged it into the room.
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                            dayReply(QStringLiteral("server"), at(kDay, QTime(12, 0)), QStringLiteral("from server"))));
}

void tst_CHistoryRecord::store(const QString &id, unsigned type, quint64 time, const QString &text)
{
    // A picture or file message is saved without setText being called at all, rather than with an
    // empty text.
    TextMessage message;
    message.setID(id);
    message.setSessionId(m_room);
    message.setType(type);
    message.setTime(time);
    if (!text.isEmpty())
        message.setText(text);
    m_store->SaveMessage(message);
}

void tst_CHistoryRecord::dayView()
{
    // Collects the texts of message boxes. It has to exist before the search that fails, and being
    // declared first it also outlives the window.
    KXBoxAnswerer boxes;
    CHistoryRecord window(m_room);
    window.searchDateMsgs(kDay, 0);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelCalendarVal"))->text(), QStringLiteral("2026-03-10"));
    // Stored messages and the server's day, from the first second of the
    // day up to (not including) the next midnight.
    QTRY_COMPARE(shown(window, CHistoryRecord::TabAll),
                 QStringList({"midnight", "picture", "file", "server", "late"}));
    // No waiting here: once TabAll holds the whole day, the narrower tabs must be filled as well.
    // Type 6 lands under files and type 5 under pictures.
    QCOMPARE(shown(window, CHistoryRecord::TabFile), QStringList({"file"}));
    QCOMPARE(shown(window, CHistoryRecord::TabPic), QStringList({"picture"}));
    // The day goes out as year-month-day text. Taking the first request works because init has
    // emptied the log, so it belongs to the search above.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kMessagesPath).first().value("day").toString(),
             QStringLiteral("2026-03-10"));

    // Another day replaces the tabs.
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    // The refused request still leaves the stored "next" on show. The empty picture tab proves
    // that the previous day was removed rather than added to, and the single box text proves that
    // the first, successful search raised no box.
    window.searchDateMsgs(kDay.addDays(1), 0);
    QTRY_COMPARE(shown(window, CHistoryRecord::TabAll), QStringList({"next"}));
    QCOMPARE(shown(window, CHistoryRecord::TabPic), QStringList());
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("失败")});
}

void tst_CHistoryRecord::failedDayIsTold_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("told");

    // A refusal is an answer, so the user reads a failure. A time-out and a reply cut off in the
    // middle of its JSON both leave the outcome unknown, and both must give the text for no
    // answer.
    QTest::newRow("server refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                                    << QStringLiteral("失败");
    QTest::newRow("no answer (time-out)") << KXJsonApiFake::Hold << QString() << WriteVerdict::noAnswerText();
    QTest::newRow("broken reply") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                  << WriteVerdict::noAnswerText();
}

// The user asked for the day: what the server did not give is said once, and
// what the client holds of the day is shown all the same.
void tst_CHistoryRecord::failedDayIsTold()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, told);
    QVERIFY(m_fake.setRoute(kMessagesPath, behaviour, body));
    // A held answer goes out only after the client gave up on it.
    const bool timeOut = behaviour == QLatin1String(KXJsonApiFake::Hold);
    const KXApiTestTools::OneAttempt oneAttempt(timeOut);
    KXBoxAnswerer boxes;
    CHistoryRecord window(m_room);
    window.show();
    window.searchDateMsgs(kDay.addDays(1), 0);
    QTRY_COMPARE(shown(window, CHistoryRecord::TabAll), QStringList({"next"}));
    QTRY_COMPARE(boxes.texts, QStringList{told});
    // The late answer is let go only after the box was seen. It then reaches a client that has
    // already reported the failure, and it must not raise a second box.
    if (timeOut)
        QVERIFY(m_fake.release(kMessagesPath));
    // Draining the pool and then the event queue lets every late result arrive before the counts
    // below are taken. Without this, a second box or a repeated request could slip in after the
    // test had passed.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_fake.requests(kMessagesPath).size(), 1);
}

void tst_CHistoryRecord::tabsAndReturn()
{
    CHistoryRecord window(m_room);
    QCOMPARE(window.stack()->currentIndex(), int(CHistoryRecord::TabAll));
    // The search starts from the file tab on purpose. Had it started from TabAll, the check after
    // the return could not tell going back to the checked tab from falling back to the first one.
    window.findChild<QPushButton *>(QStringLiteral("pushButtonFile"))->click();
    QCOMPARE(window.stack()->currentIndex(), int(CHistoryRecord::TabFile));

    auto *key = window.findChild<QLineEdit *>(QStringLiteral("lineEditPopUpSearchKey"));
    key->setText(QStringLiteral("Hello"));
    // No day was searched in this window, and the result is read straight after the click: the
    // keyword search works on the messages the client already holds and does not wait for the
    // server.
    window.findChild<QPushButton *>(QStringLiteral("pushButtonPopUpSearch"))->click();
    QCOMPARE(window.stack()->currentIndex(), int(CHistoryRecord::PageSearch));
    QVERIFY(!shown(window, CHistoryRecord::PageSearch).isEmpty());
    // Back to the tab whose button is checked; the result is cleared.
    window.findChild<QPushButton *>(QStringLiteral("pushButtonReturn"))->click();
    QCOMPARE(window.stack()->currentIndex(), int(CHistoryRecord::TabFile));
    QVERIFY(shown(window, CHistoryRecord::PageSearch).isEmpty());
}

void tst_CHistoryRecord::calendarBounds()
{
    CHistoryRecord window(m_room);
    QCalendarWidget *calendar = window.calendar();
    QCOMPARE(calendar->minimumDate(), QDate(2017, 1, 1));
    QCOMPARE(calendar->maximumDate(), BeiJingTime::today());

    // A child widget counts as visible only when its window is shown, so the visibility checks
    // below need this.
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("pushButtonCalendar"))->click();
    QVERIFY(calendar->isVisible());
    // Emitting the signal by hand skips the calendar's own limits, so the step works even on a
    // machine whose date is earlier than kDay.
    emit calendar->clicked(kDay);
    QVERIFY(!calendar->isVisible()); // hidden before the day loads
    QTRY_COMPARE(shown(window, CHistoryRecord::TabAll),
                 QStringList({"midnight", "picture", "file", "server", "late"}));
}

void tst_CHistoryRecord::keywordSearch_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("found");

    // The search covers the whole room, not just the open day: "before" and "next" lie outside
    // kDay. It respects letter case, so "Hello" misses "late", whose text is "see you, hello". It
    // matches any stretch of the text, so "you, h" finds that message across the word boundary.
    QTest::newRow("word") << "Hello" << QStringList({"before", "midnight", "next"});
    QTest::newRow("other letter case") << "HELLO" << QStringList();
    QTest::newRow("inside a text") << "you, h" << QStringList({"late"});
    QTest::newRow("nothing") << "absent" << QStringList();
}

void tst_CHistoryRecord::keywordSearch()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, found);
    CHistoryRecord window(m_room);
    // A day is opened first to show that it does not narrow the search that follows.
    window.searchDateMsgs(kDay, 0);
    QTRY_VERIFY(!shown(window, CHistoryRecord::TabAll).isEmpty());
    window.findChild<QLineEdit *>(QStringLiteral("lineEditPopUpSearchKey"))->setText(keyword);
    QTest::keyClick(window.findChild<QLineEdit *>(QStringLiteral("lineEditPopUpSearchKey")), Qt::Key_Return);
    QCOMPARE(shown(window, CHistoryRecord::PageSearch), found);
    // The count is told even when nothing is found: "absent" gives 0, "Hello" gives 3.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelSearchNum"))->text(),
             QStringLiteral("已搜索到%1条消息记录").arg(found.size()));
}

void tst_CHistoryRecord::emptyKeyword()
{
    CHistoryRecord window(m_room);
    // Must be in place before the click, because the box comes up during it.
    KXBoxAnswerer answerer;
    window.findChild<QPushButton *>(QStringLiteral("pushButtonPopUpSearch"))->click();
    QCOMPARE(answerer.titles, QStringList({"搜索"}));
    QCOMPARE(answerer.texts, QStringList({"请输入搜索关键字"}));
    QCOMPARE(window.stack()->currentIndex(), int(CHistoryRecord::TabAll));
}

void tst_CHistoryRecord::unknownSessionAndEarlyClose()
{
    const QString unknown = QStringLiteral("tev_1_unknown@muc.kx.test");
    {
        CHistoryRecord window(unknown);
        // For an id that the context does not know, the window works with a session of its own and
        // leaves the context unchanged. Nothing is stored under this id, so the day consists of
        // the server's message alone.
        QVERIFY(window.session());
        QVERIFY(!context()->GetSession(unknown));
        window.searchDateMsgs(kDay, 0);
        QTRY_COMPARE(shown(window, CHistoryRecord::TabAll), QStringList({"server"}));
    }
    // The window goes while its day task waits for the server.
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Hang,
                            dayReply(QStringLiteral("slow"), at(kDay, QTime(8, 0)), QStringLiteral("slow")), 1));
    {
        CHistoryRecord window(unknown);
        const int before = m_fake.requests(kMessagesPath).size();
        window.searchDateMsgs(kDay, 0);
        // The window may go only after its request has reached the server; otherwise the task
        // might not have started and the test would prove nothing. The first block already sent a
        // request, hence the comparison with a starting count.
        QTRY_COMPARE(m_fake.requests(kMessagesPath).size(), before + 1);
    }
    // The task outlives the window. Its result is let through here, where it must neither touch
    // the destroyed window nor add the session to the context.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    QVERIFY(!context()->GetSession(unknown));
}

// The history in its dialog, as the client opens it over its main window.
QPointer<CHistoryRecord> tst_CHistoryRecord::showOverMainWindow(QWidget *main)
{
    MainWindowShell shell;
    shell.main = main;
    // The shell is a local object, so it is installed for the one call that asks for the main
    // window and taken out again before it goes out of scope.
    IChatShell::install(&shell);
    QPointer<CHistoryRecord> record = CHistoryRecord::showInDialog(m_room, kDay, QStringLiteral("消息记录"));
    IChatShell::install(nullptr);
    return record;
}

void tst_CHistoryRecord::dialogOverMainWindow()
{
    QWidget main;
    QPointer<CHistoryRecord> record = showOverMainWindow(&main);

    QWidget *dialog = record->window();
    QCOMPARE(dialog->parentWidget(), &main);
    QCOMPARE(dialog->minimumSize(), QSize(800, 700));
    QVERIFY(dialog->width() >= 800 && dialog->height() >= 700);
    QVERIFY(!dialog->testAttribute(Qt::WA_MouseTracking)); // no resizing by the edges
    dialog->close();
    // The record may be deleted only after control returns to the event loop, hence the wait.
    QTRY_VERIFY(record.isNull());
}

void tst_CHistoryRecord::enterInTheDialogSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("throughWindow"); // as the system delivers it, shortcuts first
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    // The keypad key has its own key code and carries a modifier, so code that looks for Return
    // alone would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Return typed into the clicked box")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
}

// In its dialog, as the client shows it: Enter in the search box searches,
// and the dialog (whose title bar has a close button) stays.
void tst_CHistoryRecord::enterInTheDialogSearches()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, throughWindow);
    QWidget main;
    QPointer<CHistoryRecord> record = showOverMainWindow(&main);
    // Enter could also close a dialog through one of its buttons. The QPointer lets the check
    // after the key press notice a deleted dialog instead of reading freed memory.
    QPointer<QWidget> dialog = record->window();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTRY_VERIFY(!shown(*record, CHistoryRecord::TabAll).isEmpty());

    auto *box = record->findChild<QLineEdit *>(QStringLiteral("lineEditPopUpSearchKey"));
    if (throughWindow) {
        // The user's way: the search button, a click into the box, the
        // keyword typed, Enter pressed in the dialog's window.
        dialog->activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active, and the
        // focus check below depends on that.
        QTRY_VERIFY(dialog->isActiveWindow());
        QTest::mouseClick(record->findChild<QPushButton *>(QStringLiteral("pushButtonPopupSearchShow")), Qt::LeftButton);
        QVERIFY(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("Hello"));
        // Sent to the native window, the key passes the shortcut handling first and then goes to
        // the widget with the focus. Sending it straight to the box, as the other branch does,
        // would bypass that stage.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    } else {
        record->findChild<QPushButton *>(QStringLiteral("pushButtonPopupSearchShow"))->click();
        QVERIFY(box->isVisible());
        box->setText(QStringLiteral("Hello"));
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCoreApplication::processEvents();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(record->stack()->currentIndex(), int(CHistoryRecord::PageSearch));
    QCOMPARE(shown(*record, CHistoryRecord::PageSearch), QStringList({"before", "midnight", "next"}));
    QCOMPARE(record->findChild<QLabel *>(QStringLiteral("labelSearchNum"))->text(), QStringLiteral("已搜索到3条消息记录"));
    dialog->close();
    QTRY_VERIFY(record.isNull());
}

// Two day searches in a row: the call returns while the server waits, the
// later search's day is shown, and the earlier one's late page is dropped
// instead of being merged into the window's session.
void tst_CHistoryRecord::laterDaySearchWins()
{
    // Requests of earlier tests still on their way would be counted below.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    CHistoryRecord window(QStringLiteral("tev_1_twice@muc.kx.test"));
    // Drained once more, so that anything the new window may have started is finished before the
    // requests are counted.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Hang,
                            dayReply(QStringLiteral("slow"), at(kDay, QTime(8, 0)), QStringLiteral("slow")), 2));
    const int before = m_fake.requests(kMessagesPath).size();
    window.searchDateMsgs(kDay, 0);
    // The route may change only after the first request has arrived. That request then keeps the
    // slow answer, and the second search gets the fast one.
    QTRY_COMPARE(m_fake.requests(kMessagesPath).size(), before + 1);
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                            dayReply(QStringLiteral("fast"), at(kDay, QTime(9, 30)), QStringLiteral("fast"))));
    window.searchDateMsgs(kDay, 0);
    QTRY_COMPARE(shown(window, CHistoryRecord::TabAll), QStringList({"fast"}));

    // By now the slow page has come in as well. Its message is from 08:00 and the fast one from
    // 09:30, so a merge would show "slow" ahead of "fast". The session is checked too, because
    // hiding the message on the page alone would still leave it in the data.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    QCOMPARE(shown(window, CHistoryRecord::TabAll), QStringList({"fast"}));
    QVERIFY(!window.session()->getMessage(QStringLiteral("slow")));
}

// The running client shows the day as the chat does: a bubble per message,
// each once.
void tst_CHistoryRecord::clientShowsChatBubbles()
{
    // Replaces the views for the whole process. The inner block destroys the window before the
    // last line puts the default views back.
    KXClientMainWindowParts::installWindows();
    {
        CHistoryRecord window(m_room);
        auto *all = qobject_cast<CHistoryTranscriptView *>(window.transcript(CHistoryRecord::TabAll)->widget());
        QVERIFY(all);
        window.searchDateMsgs(kDay, 0);
        const auto bubbles = [all] {
            QStringList ids;
            for (QGraphicsItem *item : all->chatScene()->getItems()) {
                auto *bubble = dynamic_cast<CKXChatViewItem *>(item);
                // The scene may hold items that are no message bubbles or have no message id; they
                // are left out of the count.
                if (bubble && !bubble->getMsgID().isEmpty())
                    ids << bubble->getMsgID();
            }
            // Scene order is not time order, so the ids are sorted by name and the expected list
            // is alphabetical.
            ids.sort();
            return ids;
        };
        QTRY_COMPARE(bubbles(), QStringList({"file", "late", "midnight", "picture", "server"}));
        ChatMessage *late = ChatSession::getMessage(m_room, QStringLiteral("late"));
        QVERIFY(late);
        // "late" already has its bubble, so appending it again must be refused and the count must
        // stay at five.
        QVERIFY(!all->appendMessage(late));
        QCOMPARE(bubbles().size(), 5);
    }
    ConversationViews::install(ConversationViews());
}

QTEST_MAIN(tst_CHistoryRecord)
#include "tst_CHistoryRecord.moc"
