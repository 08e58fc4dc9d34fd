/*
 * Checks ReadAnswer, which runs a read off the GUI thread and shares the outcome among data
 * effects, view effects and one of four ways to treat a failure: in place, told, quiet or handed
 * on. outcomes() feeds it ready verdicts from a lambda that waits on an atomic flag, so that the
 * window can be closed or the subject changed while the answer is still out. serverExchange()
 * sends a real request through ApiService to a local fake server, whose address initTestCase() has
 * put into the configuration. cleanup() lets background work end before it resets the fake that
 * the tests share. The last test looks at the text and layout of CReadFailedLine itself.
 */
#include "business/services/ReadAnswer.h"

#include "business/api/ApiService.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <atomic>
#include <memory>

// Qt Test runs the slots in the order declared: initTestCase() once at the start, cleanup() after
// each test and each data row. A slot ending in _data fills the table for the slot of the same
// name.
class tst_ReadAnswer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void heldWhileOut();
    void serverExchange_data();
    void serverExchange();
    void lineShowsTheServersTextAsItStands();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_ReadAnswer::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    // The fake must be started before its URL goes into the configuration that ApiService reads
    // its address from.
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // No pause and a single attempt: a failure comes through at once, and serverExchange() can
    // count on exactly one request per row.
    ApiServiceBase::RetryInterval = 0;
    ApiServiceBase::DefaultAttempts = 1;
}

void tst_ReadAnswer::cleanup()
{
    // The order matters: work left over from one row must end before the routes are reset, or it
    // would run into the next row's setup.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(m_fake.reset());
}

// Each place a failure can show, for each answer: the value's effects only
// when the read worked (its data whatever became of the window, its view
// while the window shows the subject), the failure where it was said to
// show, once, and never as an empty result.
void tst_ReadAnswer::outcomes_data()
{
    QTest::addColumn<QString>("where"); // in place, told, quiet, handed on
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("window"); // open, closed, moved on
    // data, view, failure shown in place, failure's data effect
    QTest::addColumn<QString>("effects");
    QTest::addColumn<QStringList>("told");

    const QStringList none;
    // The whole sentence the user reads: the subject given to toldOver(), then 加载失败, then the
    // reason. It is spelled out here, so a change of wording fails the row that uses it.
    const QString noAnswer = QStringLiteral("报价加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("in place: read") << "in place" << "yes" << "open" << "1 1 0 0" << none;
    QTest::newRow("in place: no answer") << "in place" << "none" << "open" << "0 0 1 1" << none;
    QTest::newRow("in place: refused") << "in place" << "no" << "open" << "0 0 1 1" << none;
    // For a read, a 200 whose body does not read counts just like a refusal: 0 0 1 1, with neither
    // data nor view effect.
    QTest::newRow("in place: a 200 that does not read") << "in place" << "unread" << "open" << "0 0 1 1" << none;
    // With the page gone there is nowhere to show the failure, so the third count stays 0, while
    // the failure's data effect still runs.
    QTest::newRow("in place: window closed") << "in place" << "none" << "closed" << "0 0 0 1" << none;
    QTest::newRow("in place: moved on") << "in place" << "none" << "moved on" << "0 0 0 1" << none;
    // The value is still good after the window moved on: its data effect runs, its view effect
    // does not, hence 1 0 0 0.
    QTest::newRow("in place: moved on, then read") << "in place" << "yes" << "moved on" << "1 0 0 0" << none;
    QTest::newRow("told: read") << "told" << "yes" << "open" << "1 1 0 0" << none;
    QTest::newRow("told: no answer") << "told" << "none" << "open" << "0 0 0 1" << QStringList{noAnswer};
    QTest::newRow("told: refused with the server's text")
            << "told" << "no" << "open" << "0 0 0 1" << QStringList{QStringLiteral("报价加载失败：没有权限")};
    QTest::newRow("told: a 200 that does not read")
            << "told" << "unread" << "open" << "0 0 0 1"
            << QStringList{QStringLiteral("报价加载失败：") + WriteVerdict::unreadText()};
    // The user left what he asked for: nothing to tell him of it.
    QTest::newRow("told: window closed") << "told" << "none" << "closed" << "0 0 0 1" << none;
    QTest::newRow("told: moved on") << "told" << "none" << "moved on" << "0 0 0 1" << none;
    QTest::newRow("quiet: no answer") << "quiet" << "none" << "open" << "0 0 0 1" << none;
    QTest::newRow("quiet: read") << "quiet" << "yes" << "open" << "1 1 0 0" << none;
    QTest::newRow("handed on: refused") << "handed on" << "no" << "open" << "0 0 0 1" << none;
    // handedOn() is given no page, so even a good read with the window open runs the data effect
    // alone: 1 0 0 0, where the quiet row gives 1 1 0 0.
    QTest::newRow("handed on: read") << "handed on" << "yes" << "open" << "1 0 0 0" << none;
}

// Runs one row: send the read, change the window while the answer is held back, let the answer go,
// then compare the four counts and the texts of the boxes.
void tst_ReadAnswer::outcomes()
{
    QFETCH(QString, where);
    QFETCH(QString, answer);
    QFETCH(QString, window);
    QFETCH(QString, effects);
    QFETCH(QStringList, told);

    // Gathers the texts of the boxes raised in this row. It is made before the read goes out so
    // that none is missed.
    KXBoxAnswerer boxes;
    auto page = std::make_unique<QWidget>();
    page->show();
    // make_shared zeroes the array. The places follow the effects column: data, view, failure
    // shown in place, failure's data effect. The callbacks share ownership, so the counts live as
    // long as any of them does.
    auto counts = std::make_shared<std::array<int, 4>>();
    // Set by the test on the GUI thread and polled by the request on a worker thread, so it has to
    // be atomic.
    auto release = std::make_shared<std::atomic_bool>(false);
    // Whether the window still shows the subject. The predicate given to about() reads it through
    // the shared pointer, so a change made while the read is out is seen.
    auto shows = std::make_shared<bool>(true);
    const auto failureData = [counts](const WriteVerdict &verdict) {
        QVERIFY(!verdict.isAgreed());
        ++(*counts)[3];
    };
    const auto shownInPlace = [counts](const WriteVerdict &) { ++(*counts)[2]; };
    // The last branch takes any word that is not one of the first three, so a misspelt row would
    // run as handed on.
    ReadAnswer read = where == QLatin1String("in place") ? ReadAnswer::inPlace(page.get(), shownInPlace)
                    : where == QLatin1String("told")     ? ReadAnswer::toldOver(page.get(), QStringLiteral("报价"))
                    : where == QLatin1String("quiet")    ? ReadAnswer::quiet(page.get(), "the old list stays")
                                                         : ReadAnswer::handedOn(failureData);
    // handedOn() has already taken failureData as its argument; the other three get it here, so
    // the fourth count means the same in all four cases.
    if (where != QLatin1String("handed on"))
        read.onFailure(failureData);
    read.about([shows] { return *shows; })
            .fetch(
                    [answer, release] {
                        // Holds the answer back until the window is in the state the row asks for.
                        // This would hang on the GUI thread, since the flag is set only after
                        // fetch() has returned.
                        while (!*release)
                            QThread::msleep(1);
                        if (answer == QLatin1String("yes"))
                            return Written<int>{WriteVerdict::agreed(), 5};
                        if (answer == QLatin1String("no"))
                            return Written<int>{WriteVerdict::refused(QStringLiteral("没有权限")), 0};
                        if (answer == QLatin1String("unread"))
                            return Written<int>{WriteVerdict::agreedUnread(), 0};
                        // A default-made Written stands for no answer at all; the rows with "none"
                        // rely on this.
                        return Written<int>{};
                    },
                    [counts](const Written<int> &value) {
                        // A mismatch leaves only this lambda, before the count goes up, so a wrong
                        // value also shows in the effects as a missing 1.
                        QCOMPARE(value.value, 5);
                        ++(*counts)[0];
                    },
                    [counts](const Written<int> &) { ++(*counts)[1]; });
    // Done before the flag is set, so the answer cannot overtake the closing or the move.
    if (window == QLatin1String("closed"))
        page.reset();
    else if (window == QLatin1String("moved on"))
        *shows = false;
    *release = true;
    QVERIFY(KXTestEnv::drainBackgroundWork());
    // Polls, since the effects may still wait in the event loop. All four counts go into one
    // string, such as "0 0 1 1", so an effect that ran twice or should not have run fails the row
    // too.
    QTRY_COMPARE(QStringLiteral("%1 %2 %3 %4").arg((*counts)[0]).arg((*counts)[1]).arg((*counts)[2]).arg((*counts)[3]),
                 effects);
    QTRY_COMPARE(boxes.texts, told);
}

void tst_ReadAnswer::heldWhileOut()
{
    QWidget page;
    QPushButton quote(&page);
    auto release = std::make_shared<std::atomic_bool>(false);
    ReadAnswer::inPlace(&page, [](const WriteVerdict &) {})
            .holding(&quote)
            .fetch(
                    [release] {
                        while (!*release)
                            QThread::msleep(1);
                        return WriteVerdict::noAnswer();
                    },
                    [](const WriteVerdict &) {});
    // Looked at straight after fetch() returns, without a turn of the event loop: the button must
    // be disabled before the call comes back, or a second click could slip in.
    QVERIFY(!quote.isEnabled());
    *release = true;
    // The answer here is a failure, so this also shows that a held button is given back when the
    // read did not work.
    QTRY_VERIFY(quote.isEnabled());
}

// Through the real API service and a server that answers, refuses, breaks
// or does not answer: a read's failure is said in place, once; the
// application's own box stays out of it.
void tst_ReadAnswer::serverExchange_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("line"); // empty: the read worked
    // How often the success callback must run: 1 for a good answer, 0 for any failure.
    QTest::addColumn<int>("read");

    QTest::newRow("server answered") << KXJsonApiFake::Json << KXApiTestTools::reply("200", QJsonObject{})
                                     << QString() << 1;
    // The tags in the server's message must reach the line as plain characters, neither stripped
    // nor rendered.
    QTest::newRow("server refused") << KXJsonApiFake::Json << R"({"retCode":"403","retMsg":"<b>无权查看</b>","errMsg":""})"
                                    << "好友分组加载失败：<b>无权查看</b>" << 0;
    // JSON cut off in the middle reads as no answer, with the same text as a closed connection.
    QTest::newRow("broken reply") << KXJsonApiFake::Json << "{\"retCode\":"
                                  << "好友分组加载失败：服务器没有应答，请检查网络。" << 0;
    QTest::newRow("connection closed") << KXJsonApiFake::Close << QString()
                                       << "好友分组加载失败：服务器没有应答，请检查网络。" << 0;
}

void tst_ReadAnswer::serverExchange()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, line);
    QFETCH(int, read);

    const QString path = QStringLiteral("/trv2/ofm010");
    QVERIFY(m_fake.setRoute(path, behaviour, body));
    // QSignalSpy can record a signal's argument only if its type is known to the meta-type system.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    QWidget page;
    // A child of a hidden window is never visible, so without this the check of isVisible() below
    // could not succeed for a failure.
    page.show();
    // Declared after page and so destroyed before it; the other way round, page would delete a
    // child that lives on the stack.
    CReadFailedLine failed(&page);
    int worked = 0;
    ReadAnswer::inPlace(&page, failed.shows(QStringLiteral("好友分组")))
            .post<void *>([](ApiResponse<void *> *response) { ApiService::instance()->removeFriend(9, response); },
                          [&](void *const &) { ++worked; });
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QTRY_COMPARE(failed.isVisible(), !line.isEmpty());
    QCOMPARE(failed.text(), line);
    QCOMPARE(worked, read);
    QCOMPARE(m_fake.requests(path).size(), 1);
    // Each reply that was reported must carry the mark of being told by its action. When nothing
    // was reported, the loop has nothing to check.
    for (const QList<QVariant> &report : qAsConst(reports))
        QVERIFY(report.at(0).value<ApiResponseHeader>().isToldByAction());
}

void tst_ReadAnswer::lineShowsTheServersTextAsItStands()
{
    CReadFailedLine line;
    line.showFailure(QStringLiteral("标签"), WriteVerdict::refused(QStringLiteral("<a href=\"x\">点此</a>")));
    // Found by object name, so renaming the label inside CReadFailedLine breaks this test.
    const auto *label = line.findChild<QLabel *>(QStringLiteral("labelReadFailed"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("标签加载失败：<a href=\"x\">点此</a>"));

    // A short text on a wide line keeps to one line; a narrow one wraps.
    QWidget wide;
    wide.resize(900, 200);
    auto *column = new QVBoxLayout(&wide);
    auto *inWide = new CReadFailedLine(&wide);
    column->addWidget(inWide);
    wide.show();
    inWide->showFailure(QStringLiteral("历史消息"), WriteVerdict::noAnswer());
    const auto *wideLabel = inWide->findChild<QLabel *>(QStringLiteral("labelReadFailed"));
    // The width the text needs on one line in the label's own font. At 900 pixels the label must
    // offer at least that much, at 260 it must be narrower, which forces the text to wrap.
    const int textWidth = wideLabel->fontMetrics().horizontalAdvance(wideLabel->text());
    QTRY_VERIFY(wideLabel->width() >= textWidth);
    wide.resize(260, 200);
    QTRY_VERIFY(wideLabel->width() < textWidth);
    // On the narrow line the retry button must not be pushed out past the right edge.
    QVERIFY(inWide->retryButton()->geometry().right() <= inWide->width());
}

QTEST_MAIN(tst_ReadAnswer)
#include "tst_ReadAnswer.moc"
