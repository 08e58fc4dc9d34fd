/*
 * Checks WriteAnswer, which sends a request off the GUI thread and turns the verdict into data
 * effects, view effects, an undo or a reload, and at most one message to the user.
 * verdictOfReply() covers the step from a reply's header to a WriteVerdict, outcomes() the step
 * from a verdict to effects. Most requests are lambdas that wait on an atomic flag, so the test
 * can close, hide or change the window while they are out. serverExchange() goes the whole way
 * through ApiService to a local fake server set up in initTestCase(). What the user was told is
 * read from the texts KXBoxAnswerer gathers.
 */
#include "business/services/WriteAnswer.h"

#include "business/api/ApiService.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

// Lets the test table keep the enum in a QVariant. It must stand outside any namespace and before
// the first addColumn() or QFETCH with this type.
Q_DECLARE_METATYPE(WriteVerdict::Kind)

class tst_WriteAnswer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void verdictOfReply_data();
    void verdictOfReply();
    void outcomes_data();
    void outcomes();
    void failureNamesASubjectLeft_data();
    void failureNamesASubjectLeft();
    void heldWhileOut();
    void callbackFromAnotherThread();
    void serverExchange_data();
    void serverExchange();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_WriteAnswer::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // One attempt without a pause, so a failed exchange ends at once and serverExchange() can
    // expect a single request for each call.
    ApiServiceBase::RetryInterval = 0;
    ApiServiceBase::DefaultAttempts = 1;
}

void tst_WriteAnswer::cleanup()
{
    // Background work has to end first; a late request would otherwise meet the fake after its
    // routes are gone.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(m_fake.reset());
}

void tst_WriteAnswer::verdictOfReply_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<WriteVerdict::Kind>("kind");
    // Whether the action itself has to tell the user; false for a yes, and for a failure that
    // something else reports.
    QTest::addColumn<bool>("told");
    QTest::addColumn<QString>("text");

    const QString noAnswer = WriteVerdict::noAnswerText();
    QTest::newRow("agreed") << true << "200" << "成功" << WriteVerdict::Kind::Agreed << false << QString();
    QTest::newRow("refused with a message") << false << "403" << "标签已存在" << WriteVerdict::Kind::Refused
                                            << true << "标签已存在";
    // The message is a single space: blank counts as no message, and the action's own failure text
    // takes its place.
    QTest::newRow("refused without a message") << false << "500" << " " << WriteVerdict::Kind::Refused << true
                                               << "添加标签失败";
    // What marks a missing reply is the empty return code. The message that came with it is
    // dropped in favour of the fixed no-answer text.
    QTest::newRow("no reply at all") << false << "" << "接口请求出错,连接服务器失败" << WriteVerdict::Kind::NoAnswer
                                     << true << noAnswer;
    // The server made the change; only its answer is lost.
    QTest::newRow("a 200 whose body does not read") << false << "200" << "转换失败" << WriteVerdict::Kind::AgreedUnread
                                                    << true << WriteVerdict::unreadText();
    // The application restarts and says why itself.
    QTest::newRow("signed in elsewhere") << false << "300" << "您的账号已在别处登录" << WriteVerdict::Kind::Refused
                                         << false << "您的账号已在别处登录";
}

void tst_WriteAnswer::verdictOfReply()
{
    QFETCH(bool, success);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(WriteVerdict::Kind, kind);
    QFETCH(bool, told);
    QFETCH(QString, text);

    ApiResponseHeader header;
    // Success and code are set apart from each other because they can disagree: a 200 with success
    // false is the change made whose answer is lost.
    header.setSuccess(success);
    header.setReturnCode(code);
    header.setReturnMsg(message);
    const WriteVerdict verdict = WriteVerdict::of(header);
    QCOMPARE(verdict.kind(), kind);
    QCOMPARE(verdict.isToBeTold(), told);
    // The argument is the text to fall back on. Only the refusal with a blank message shows it;
    // the other rows must not let it through.
    QCOMPARE(verdict.text(QStringLiteral("添加标签失败")), text);
}

// What each effect of one action does for each answer, and what the user
// reads: the data effects whatever became of the window, the views only
// while it lives, afterwards() always, the telling exactly once. A yes that
// does not read is a yes for a write: the effects that need nothing from it
// run, those that use its value give way to the reload, nothing is put back;
// for a read it is a failure, never a change made.
void tst_WriteAnswer::outcomes_data()
{
    QTest::addColumn<QString>("action"); // write, reads value (data and view), reads view, read
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<bool>("reloads"); // the action names a reload
    // data, view, revert, failed view, reloaded data, reloaded view, afterwards
    QTest::addColumn<QString>("effects");
    QTest::addColumn<QStringList>("told");

    const QStringList none;
    // Both lists say that the change was made though its answer did not read; the flag picks the
    // wording for an action with a reload or without one.
    const QStringList made{WriteVerdict::unreadWriteText(false)};
    const QStringList reloaded{WriteVerdict::unreadWriteText(true)};
    // Read by place: data, view and afterwards() ran, nothing was undone. The reload is named but
    // stays unused, since the answer could be read.
    QTest::newRow("server agreed") << "write" << "yes" << false << true << "1 1 0 0 0 0 1" << none;
    QTest::newRow("server refused") << "write" << "no" << false << true << "0 0 1 1 0 0 1" << QStringList{"名称重复"};
    QTest::newRow("refused without a word") << "write" << "mute" << false << true << "0 0 1 1 0 0 1"
                                            << QStringList{"保存失败"};
    QTest::newRow("no answer (time-out)") << "write" << "none" << false << true << "0 0 1 1 0 0 1"
                                          << QStringList{WriteVerdict::noAnswerText()};
    QTest::newRow("window closed before a yes") << "write" << "yes" << true << true << "1 0 0 0 0 0 1" << none;
    // With the window gone the undo still runs, being a data effect, and only the failed view is
    // left out. Unlike a read's failure in a closed window, the refusal of a write is still told.
    QTest::newRow("window closed before a refusal") << "write" << "no" << true << true << "0 0 1 0 0 0 1"
                                                    << QStringList{"名称重复"};

    // Nothing in the effects depends on the answer's value, so the user is told nothing and both
    // effects run as for a plain yes.
    QTest::newRow("unread write, needs nothing, no reload: a yes") << "write" << "unread" << false << false
                                                                    << "1 1 0 0 0 0 1" << none;
    QTest::newRow("unread write, needs nothing, with a reload: a yes") << "write" << "unread" << false << true
                                                                        << "1 1 0 0 0 0 1" << none;
    QTest::newRow("unread write, needs nothing, window closed") << "write" << "unread" << true << true
                                                                << "1 0 0 0 0 0 1" << none;
    // The value is missing, so the data and view effects both give way to the two halves of the
    // reload: 0 0 0 0 1 1 1.
    QTest::newRow("unread write, needs the value, with a reload") << "reads value" << "unread" << false << true
                                                                   << "0 0 0 0 1 1 1" << reloaded;
    QTest::newRow("unread write, needs the value, window closed: data reloaded")
            << "reads value" << "unread" << true << true << "0 0 0 0 1 0 1" << reloaded;
    // Without a reload no effect but afterwards() runs. The revert stays at 0 all the same, since
    // undoing would contradict what the server now holds.
    QTest::newRow("unread write, needs the value, no reload: told made, nothing put back")
            << "reads value" << "unread" << false << false << "0 0 0 0 0 0 1" << made;
    // Only the view depends on the value: the data effect runs as usual and just the view half of
    // the reload follows, hence 1 0 0 0 0 1 1.
    QTest::newRow("unread write, only the view needs the value, with a reload")
            << "reads view" << "unread" << false << true << "1 0 0 0 0 1 1" << reloaded;
    QTest::newRow("unread write, only the view needs the value, no reload")
            << "reads view" << "unread" << false << false << "1 0 0 0 0 0 1" << made;
    QTest::newRow("agreed write reading the value") << "reads value" << "yes" << false << true << "1 1 0 0 0 0 1"
                                                    << none;

    // The same answer as in the rows above, but a read changed nothing on the server: it is undone
    // like a refusal and told with the action's own failure text.
    QTest::newRow("unread read: failed, told as the action's failure") << "read" << "unread" << false << false
                                                                       << "0 0 1 1 0 0 1" << QStringList{"保存失败"};
    QTest::newRow("unread read, window closed") << "read" << "unread" << true << false << "0 0 1 0 0 0 1"
                                                << QStringList{"保存失败"};
    QTest::newRow("read answered") << "read" << "yes" << false << false << "1 1 0 0 0 0 1" << none;
    QTest::newRow("read refused") << "read" << "no" << false << false << "0 0 1 1 0 0 1" << QStringList{"名称重复"};
}

void tst_WriteAnswer::outcomes()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(bool, closeFirst);
    QFETCH(bool, reloads);
    QFETCH(QString, effects);
    QFETCH(QStringList, told);

    KXBoxAnswerer boxes;
    auto window = std::make_unique<QWidget>();
    window->show();
    // Zeroed by make_shared; the index is the place in the effects column, from 0 for data to 6
    // for afterwards. The callbacks hold the array too, so it outlives a window closed early.
    auto counts = std::make_shared<std::array<int, 7>>();
    auto release = std::make_shared<std::atomic_bool>(false);
    // Kept as a named object, so the options that depend on the row can be added one by one before
    // send().
    WriteAnswer write(window.get());
    write.failureText(QStringLiteral("保存失败"))
            .revert([counts] { ++(*counts)[2]; })
            .failed([counts](const WriteVerdict &) { ++(*counts)[3]; })
            .afterwards([counts] { ++(*counts)[6]; });
    if (reloads)
        write.reload([counts] { ++(*counts)[4]; }, [counts] { ++(*counts)[5]; });
    // The plain "write" matches no branch: by default an action is a write that needs nothing from
    // the answer.
    if (action == QLatin1String("reads value"))
        write.readsValue();
    else if (action == QLatin1String("reads view"))
        write.readsValue(WriteAnswer::Reads::View);
    else if (action == QLatin1String("read"))
        write.readOnly();
    write.send(
                    [answer, release] {
                        // Keeps the request out until the window has been dealt with. The flag is
                        // set after send() returns, so this must run on another thread.
                        while (!*release)
                            QThread::msleep(1);
                        if (answer == QLatin1String("yes"))
                            return Written<int>{WriteVerdict::agreed(), 5};
                        if (answer == QLatin1String("no"))
                            return Written<int>{WriteVerdict::refused(QStringLiteral("名称重复")), 0};
                        if (answer == QLatin1String("mute"))
                            return Written<int>{WriteVerdict::refused(), 0};
                        if (answer == QLatin1String("unread"))
                            return Written<int>{WriteVerdict::agreedUnread(), 0};
                        // The default value is the time-out case: no verdict from any server.
                        return Written<int>{};
                    },
                    [counts](int) { ++(*counts)[0]; }, [counts](int) { ++(*counts)[1]; });
    // Closed before the flag is set, so the answer is certain to find the window gone.
    if (closeFirst)
        window.reset();
    *release = true;
    QVERIFY(KXTestEnv::drainBackgroundWork());
    // For a row that expects no box this passes at once, so the counts below then rest on
    // drainBackgroundWork() having let the effects run.
    QTRY_COMPARE(boxes.texts, told);
    const auto &c = *counts;
    // Compared once, without polling: by now the effects must be complete, and one that ran twice
    // shows as a 2.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(c[0])
                     .arg(c[1])
                     .arg(c[2])
                     .arg(c[3])
                     .arg(c[4])
                     .arg(c[5])
                     .arg(c[6]),
             effects);
}

// A failure told after the window moved on from the request's subject names
// what failed; while the window still shows it, the text alone.
void tst_WriteAnswer::failureNamesASubjectLeft_data()
{
    QTest::addColumn<QString>("after"); // what the window does while the request is out
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("told");

    // Named in front of the failure with a full-width colon between: 群聊“销售部”：添加聊天成员失败.
    const QString room = QStringLiteral("群聊“销售部”");
    QTest::newRow("same subject: plain") << "stay" << room << "添加聊天成员失败";
    QTest::newRow("another subject shown: named") << "move" << room << "群聊“销售部”：添加聊天成员失败";
    // The predicate still says yes here, as the room has not changed; the hidden page alone makes
    // the subject count as left.
    QTest::newRow("page hidden in its window: named") << "hide" << room << "群聊“销售部”：添加聊天成员失败";
    QTest::newRow("page closed: named") << "close" << room << "群聊“销售部”：添加聊天成员失败";
    // With an empty name there is no prefix at all, not even the colon.
    QTest::newRow("moved on, no name given: plain") << "move" << QString() << "添加聊天成员失败";
}

void tst_WriteAnswer::failureNamesASubjectLeft()
{
    QFETCH(QString, after);
    QFETCH(QString, subject);
    QFETCH(QString, told);

    KXBoxAnswerer boxes;
    QWidget window;
    // Made before window.show(), so the page becomes visible together with its window. QPointer
    // turns null when the page is deleted, and the deleted child leaves its parent, so the window
    // will not delete it again.
    QPointer<QWidget> page = new QWidget(&window);
    window.show();
    // The predicate holds this by reference, so it sees the move to room-2. The variable must
    // outlive the request, which the polling at the end takes care of.
    QString shown = QStringLiteral("room-1");
    auto release = std::make_shared<std::atomic_bool>(false);
    // The WriteAnswer is a temporary that is gone when this statement ends, with the request still
    // out; send() has to keep all it needs by itself.
    WriteAnswer(page.data())
            .about([&shown] { return shown == QLatin1String("room-1"); })
            .named(subject)
            .failureText(QStringLiteral("添加聊天成员失败"))
            .send(
                    [release] {
                        while (!*release)
                            QThread::msleep(1);
                        // Refused without a message, so the text told is the one from
                        // failureText().
                        return WriteVerdict::refused();
                    },
                    [] {});
    // "stay" matches no branch and leaves page and room alone, which gives the plain text.
    if (after == QLatin1String("move"))
        shown = QStringLiteral("room-2");
    else if (after == QLatin1String("hide"))
        page->hide(); // another page takes its place in the window
    else if (after == QLatin1String("close"))
        delete page;
    *release = true;
    // The whole list is compared, so the failure must appear in one box, named or plain, and not
    // in both forms.
    QTRY_COMPARE(boxes.texts, QStringList{told});
}

void tst_WriteAnswer::heldWhileOut()
{
    KXBoxAnswerer boxes;
    QWidget window;
    auto *button = new QPushButton(&window);
    window.show();
    auto release = std::make_shared<std::atomic_bool>(false);
    // Records the button's state at the moment the view effect runs, not afterwards.
    bool enabledAtView = false;
    WriteAnswer(&window).holding(button).send(
            [release] {
                while (!*release)
                    QThread::msleep(1);
                return WriteVerdict::agreed();
            },
            [&] { enabledAtView = button->isEnabled(); });
    QVERIFY(!button->isEnabled());
    // Lets the event loop turn while the request is still held back: pending events must not give
    // the button back early.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!button->isEnabled());
    *release = true;
    QTRY_VERIFY(button->isEnabled());
    // The button is released before the view effect runs, so an effect that sets the button's
    // state itself has the last word.
    QVERIFY(enabledAtView);
    QVERIFY(boxes.texts.isEmpty());
}

void tst_WriteAnswer::callbackFromAnotherThread()
{
    KXBoxAnswerer boxes;
    QWidget window;
    window.show();
    int reverted = 0;
    bool onGuiThread = false;
    // callback() turns the action into a function for code that reports by calling back. The first
    // lambda makes a verdict of the arguments, the other two are the data and view effects, which
    // a refusal leaves out.
    const auto done = WriteAnswer(&window)
                              .revert([&] { ++reverted; })
                              .callback<bool, QString>(
                                      [&](bool ok, const QString &error) {
                                          // Taken inside the verdict lambda, to show that the call
                                          // was carried over to the GUI thread before any of the
                                          // action's code ran.
                                          onGuiThread = QThread::currentThread() == qApp->thread();
                                          return ok ? WriteVerdict::agreed() : WriteVerdict::refused(error);
                                      },
                                      [](bool, const QString &) {}, [](bool, const QString &) {});
    // The lambda holds its own copy of done, as it runs on the other thread. It passes false, so
    // the error text becomes the refusal's message.
    QThread *thread = QThread::create([done] { done(false, QStringLiteral("不是群成员")); });
    thread->start();
    // Polling turns the GUI thread's event loop, which the call carried over needs in order to
    // run; thread->wait() alone would only block it.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("不是群成员")});
    thread->wait();
    delete thread;
    // The refusal undoes the action once, though it was reported from another thread.
    QCOMPARE(reverted, 1);
    QVERIFY(onGuiThread);
}

// Through the API service against the fake back end: the reply's verdict,
// and the reply marked as told by its action, so the application-wide
// report of error replies does not speak for it a second time.
void tst_WriteAnswer::serverExchange_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("agreed");

    QTest::newRow("server agreed") << KXJsonApiFake::Json << KXApiTestTools::reply("200") << QStringList() << 1;
    QTest::newRow("server refused") << KXJsonApiFake::Json
                                    << R"({"retCode":"403","retMsg":"对方不是您的好友","errMsg":""})"
                                    << QStringList{"对方不是您的好友"} << 0;
    // Cut-off JSON counts as no answer, like a closed connection, and not as a yes that does not
    // read.
    QTest::newRow("broken reply") << KXJsonApiFake::Json << "{\"retCode\":" << QStringList{WriteVerdict::noAnswerText()}
                                  << 0;
    QTest::newRow("connection closed") << KXJsonApiFake::Close << QString()
                                       << QStringList{WriteVerdict::noAnswerText()} << 0;
}

void tst_WriteAnswer::serverExchange()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QStringList, told);
    QFETCH(int, agreed);

    const QString path = QStringLiteral("/trv2/ofm010");
    QVERIFY(m_fake.setRoute(path, behaviour, body));
    // The spy needs the type registered to be able to keep the header carried by each signal.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    KXBoxAnswerer boxes;
    QWidget window;
    window.show();
    int yes = 0;
    // removeFriend() fills in the response it is given, and the action takes its verdict from
    // there; the callback counts only a yes.
    WriteAnswer(&window).post<void *>([](ApiResponse<void *> *response) { ApiService::instance()->removeFriend(9, response); },
                                      [&](void *const &) { ++yes; });
    QTRY_COMPARE(boxes.texts, told);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(yes, agreed);
    // One action, one request: a write that failed must not be sent again behind the user's back.
    QCOMPARE(m_fake.requests(path).size(), 1);
    // A reply that arrived and read is reported, marked; the others never were.
    QCOMPARE(reports.size(), told.isEmpty() || told.first() != WriteVerdict::noAnswerText() ? 1 : 0);
    // These headers come from the action's own exchange, so each must carry the mark.
    for (const QList<QVariant> &report : qAsConst(reports))
        QVERIFY(report.at(0).value<ApiResponseHeader>().isToldByAction());

    // The same reply read outside a write action is reported as before.
    reports.clear();
    // A response with no action around it, on the same route and with the same reply, so only the
    // missing action can make a difference.
    ApiResponse<void *> outside;
    ApiService::instance()->removeFriend(9, &outside);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    // The condition comes out as 1 when nothing was told (agreed) or the server's own text was
    // told (refused), and as 0 for the broken reply and the closed connection.
    QCOMPARE(reports.size(), told.isEmpty() || told.first() != WriteVerdict::noAnswerText() ? 1 : 0);
    // Without an action the mark must be absent, or the application would keep silent about an
    // error nobody else tells.
    for (const QList<QVariant> &report : qAsConst(reports))
        QVERIFY(!report.at(0).value<ApiResponseHeader>().isToldByAction());
}

// Creates a full GUI application object, which the windows, buttons and boxes of these tests need.
QTEST_MAIN(tst_WriteAnswer)
#include "tst_WriteAnswer.moc"
