#include "support/kx_base/LaterAnswer.h"

#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// A stand-in for a button: anything with setEnabled(bool) can be held.
class Control : public QObject
{
    Q_OBJECT
public:
    void setEnabled(bool on) { enabled = on; }
    bool enabled = true;
};

// A receiver that shows one subject at a time and can ask again.
class Page : public QObject
{
    Q_OBJECT
public:
    AnswerGeneration generation;
};

} // namespace

class tst_LaterAnswer : public QObject
{
    Q_OBJECT
private slots:
    void effectsFollowTheReceiver_data();
    void effectsFollowTheReceiver();
    void heldControlComesBackWithTheAnswer();
    void callbackFromAnotherThreadLandsOnTheGuiThread();
};

// What the data and view effects of one answer from the pool do when, while
// the request is out, the window closed or went on to another subject.
void tst_LaterAnswer::effectsFollowTheReceiver_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("viewApplied");

    QTest::newRow("nothing changed")             << "nothing" << true;
    QTest::newRow("window closed before the answer") << "closed" << false;
    QTest::newRow("another subject chosen before the answer") << "asked again" << false;
    QTest::newRow("subject left")                << "left" << false;
}

void tst_LaterAnswer::effectsFollowTheReceiver()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, viewApplied);

    auto page = std::make_unique<Page>();
    int data = 0;
    int view = 0;
    const auto done = LaterAnswer(page.get())
                              .about(page->generation.next())
                              .answer<int>([&](int value) { data = value; }, [&](int value) { view = value; });

    if (meanwhile == QLatin1String("closed"))
        page.reset();
    else if (meanwhile == QLatin1String("asked again"))
        page->generation.next();
    else if (meanwhile == QLatin1String("left"))
        page->generation.invalidate();

    runOnPool([done] { done(42); });
    // Both effects are decided in the same turn: once the data is in, the view is too.
    QTRY_COMPARE(data, 42);
    QCOMPARE(view, viewApplied ? 42 : 0);
}

void tst_LaterAnswer::heldControlComesBackWithTheAnswer()
{
    Page page;
    Control button;
    bool enabledWhenViewRan = false;
    const auto done = LaterAnswer(&page).holding(&button).answer<bool>(
            [](bool) {}, [&](bool) { enabledWhenViewRan = button.enabled; });
    QVERIFY(!button.enabled);
    runOnPool([done] { done(true); });
    QTRY_VERIFY(button.enabled);
    QVERIFY(enabledWhenViewRan);

    // A control gone before the answer is left alone.
    auto gone = std::make_unique<Control>();
    bool answered = false;
    const auto later = LaterAnswer(&page).holding(gone.get()).answer<int>([](int) {}, [&](int) { answered = true; });
    gone.reset();
    runOnPool([later] { later(1); });
    QTRY_VERIFY(answered);
}

void tst_LaterAnswer::callbackFromAnotherThreadLandsOnTheGuiThread()
{
    auto page = std::make_unique<Page>();
    QThread *dataThread = nullptr;
    QString dataValue;
    int views = 0;
    const auto done = LaterAnswer(page.get()).answer<bool, QString>(
            [&](bool ok, const QString &value) {
                dataThread = QThread::currentThread();
                dataValue = ok ? value : QString();
            },
            [&](bool, const QString &) { ++views; });

    std::unique_ptr<QThread> worker(QThread::create([done] { done(true, QStringLiteral("room-1")); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QTRY_COMPARE(dataValue, QStringLiteral("room-1"));
    QCOMPARE(dataThread, QThread::currentThread());
    QCOMPARE(views, 1);

    // Closed before a second report: the data effect still runs, the view's not.
    page.reset();
    done(false, QStringLiteral("ignored"));
    QCOMPARE(dataValue, QString());
    QCOMPARE(views, 1);
}

QTEST_GUILESS_MAIN(tst_LaterAnswer)
#include "tst_LaterAnswer.moc"
