/*
 * Checks that a page's queue of server calls keeps moving whatever became of the write at its
 * head. Five calls are queued in one go: a first write whose verdict and handling come from the
 * data row, then a write, a read, a failing read and a last write. Their callbacks leave marks in
 * local variables, and the test waits for the last mark before it looks at the earlier ones.
 */
#include "business/chat/ChatPageCalls.h"

#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the kind column.
Q_DECLARE_METATYPE(WriteVerdict::Kind)

class tst_ChatPageCalls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nextCallFollowsEveryAnswer_data();
    void nextCallFollowsEveryAnswer();

private:
    QTemporaryDir m_dir;
};

void tst_ChatPageCalls::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
}

// A call made while a write is out goes once that write was answered,
// whichever answer it got and whatever the write does with it: a queue that
// waited for an effect the answer did not run would hold every later call
// of the page.
void tst_ChatPageCalls::nextCallFollowsEveryAnswer_data()
{
    QTest::addColumn<WriteVerdict::Kind>("kind");
    // What the first write does with its answer: "write" leaves it as built, the other two call
    // readsValue with a reload, or readOnly.
    QTest::addColumn<QString>("action"); // write, reads value, read

    QTest::newRow("agreed") << WriteVerdict::Kind::Agreed << "write";
    QTest::newRow("refused") << WriteVerdict::Kind::Refused << "write";
    QTest::newRow("no answer") << WriteVerdict::Kind::NoAnswer << "write";
    QTest::newRow("a yes that does not read") << WriteVerdict::Kind::AgreedUnread << "write";
    QTest::newRow("a yes that does not read, reloaded") << WriteVerdict::Kind::AgreedUnread << "reads value";
    QTest::newRow("a read that does not read") << WriteVerdict::Kind::AgreedUnread << "read";
}

void tst_ChatPageCalls::nextCallFollowsEveryAnswer()
{
    QFETCH(WriteVerdict::Kind, kind);
    QFETCH(QString, action);

    // In place before the first call, since a refused or unanswered write may raise a message box.
    KXBoxAnswerer boxes;
    QWidget page;
    page.show();
    ChatPageCalls calls(&page);
    WriteAnswer first(&page);
    if (action == QLatin1String("reads value"))
        first.readsValue().reload([] {}, [] {});
    else if (action == QLatin1String("read"))
        first.readOnly();
    // Run on the spot, so the verdict is a constant the worker lambda below can capture by value.
    // NoAnswer leaves the switch for the final return.
    const auto verdict = [kind] {
        switch (kind) {
        case WriteVerdict::Kind::Agreed:
            return WriteVerdict::agreed();
        case WriteVerdict::Kind::AgreedUnread:
            return WriteVerdict::agreedUnread();
        case WriteVerdict::Kind::Refused:
            return WriteVerdict::refused(QStringLiteral("失败"));
        case WriteVerdict::Kind::NoAnswer:
            break;
        }
        return WriteVerdict::noAnswer();
    }();
    calls.write(first, [verdict] { return Written<int>{verdict, 1}; }, [](int) {}, [](int) {});
    int second = 0;
    calls.write(WriteAnswer(&page), [] { return WriteVerdict::agreed(); }, [&second] { ++second; }, [] {});
    int third = 0;
    calls.read(
            ReadAnswer::quiet(&page, "a test's read"), [] { return Written<int>{WriteVerdict::agreed(), 3}; },
            [&third](const Written<int> &read) { third = read.value; }, [](const Written<int> &) {});
    // A read that fails holds no later call either.
    calls.read(
            ReadAnswer::quiet(&page, "a test's read"), [] { return WriteVerdict::noAnswer(); },
            [](const WriteVerdict &) {}, [](const WriteVerdict &) {});
    int fifth = 0;
    calls.write(WriteAnswer(&page), [] { return WriteVerdict::agreed(); }, [&fifth] { ++fifth; }, [] {});

    // The event loop turns here for the first time since the calls were queued. The fifth is last,
    // so the earlier marks can then be compared without waiting.
    QTRY_COMPARE(fifth, 1);
    QCOMPARE(third, 3);
    QCOMPARE(second, 1);
    QVERIFY(!calls.isCalling());
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

QTEST_MAIN(tst_ChatPageCalls)
#include "tst_ChatPageCalls.moc"
