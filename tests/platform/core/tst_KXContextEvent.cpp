#include "platform/core/KXContextEvent.h"

#include "tests/fixtures/KXEventRecorder.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

// The event carrier of this thread, fed from another one.
class tst_KXContextEvent : public QObject
{
    Q_OBJECT
private slots:
    void burstWakesOnceItEndsWithEverythingInOrder();
    void longPostedRunYieldsToTheLoopInOrder();
    void eventFollowsTheWorkPostedBeforeIt();
};

void tst_KXContextEvent::burstWakesOnceItEndsWithEverythingInOrder()
{
    constexpr int kEvents = 50;
    KXContextEvent carrier;
    KXEventRecorder recorder;
    carrier.Regist(&recorder, SLOT(onEvent(uint, KXEventMessage)));
    carrier.RegistPlatFormLog(&recorder, SLOT(onLog(QString)));

    QSemaphore raised;
    QSemaphore looked;
    QThread *raiser = QThread::create([&] {
        const KXContextEvent::Burst burst;
        {
            const KXContextEvent::Burst inner; // ending it must not wake the receiver
            for (int i = 0; i < kEvents / 2; ++i) {
                KXEventMessage payload;
                payload.setID(QString::number(i));
                carrier.raise(7, payload);
            }
        }
        carrier.printLog(QStringLiteral("half"));
        for (int i = kEvents / 2; i < kEvents; ++i) {
            KXEventMessage payload;
            payload.setID(QString::number(i));
            carrier.raise(7, payload);
        }
        raised.release();
        looked.acquire(); // the burst is still open
    });
    raiser->start();

    // Everything raised so far is queued, but nothing has been posted here:
    // a full turn of this thread's events delivers none of it.
    raised.acquire();
    QCoreApplication::processEvents();
    QVERIFY(recorder.events().isEmpty());
    QVERIFY(recorder.logLines().isEmpty());
    looked.release();
    QVERIFY(raiser->wait(60000));
    delete raiser;

    QTRY_COMPARE(recorder.count(7), kEvents);
    const QList<KXEventRecorder::Event> events = recorder.events();
    for (int i = 0; i < kEvents; ++i)
        QCOMPARE(events.at(i).second.getID(), QString::number(i));
    QCOMPARE(recorder.logLines(), QStringList{QStringLiteral("half")});
}

void tst_KXContextEvent::longPostedRunYieldsToTheLoopInOrder()
{
    // Work posted from another thread that takes longer than a slice in all:
    // a timer started by the first item fires before the last has run, and
    // every item runs once, in the order posted.
    KXContextEvent carrier;
    constexpr int kItems = 10;
    QList<int> ran;
    int ranWhenLoopTurned = -1;
    std::unique_ptr<QThread> poster(QThread::create([&] {
        for (int i = 0; i < kItems; ++i) {
            carrier.post([&, i] {
                if (i == 0)
                    QTimer::singleShot(0, &carrier, [&] { ranWhenLoopTurned = ran.size(); });
                ran << i;
                QThread::msleep(KXContextEvent::kSliceMs / 2 + 1);
            });
        }
    }));
    poster->start();
    QVERIFY(poster->wait());
    QTRY_COMPARE(ran.size(), kItems);
    QList<int> inOrder;
    for (int i = 0; i < kItems; ++i)
        inOrder << i;
    QCOMPARE(ran, inOrder);
    QVERIFY2(ranWhenLoopTurned > 0 && ranWhenLoopTurned < kItems, qPrintable(QString::number(ranWhenLoopTurned)));
}

void tst_KXContextEvent::eventFollowsTheWorkPostedBeforeIt()
{
    // Changes posted from another thread, longer than a slice in all, then
    // an event about them: the run yields to the loop, and the event still
    // comes after every change, as do the log line and the work behind it.
    KXContextEvent carrier;
    constexpr int kItems = 4;
    int ran = 0;
    int ranAtEvent = -1;
    int ranAtLog = -1;
    connect(&carrier, &KXContextEvent::KXEvent, this, [&] { ranAtEvent = ran; });
    connect(&carrier, &KXContextEvent::KXPrintLog, this, [&] { ranAtLog = ran; });
    std::unique_ptr<QThread> other(QThread::create([&] {
        for (int i = 0; i < kItems; ++i) {
            carrier.post([&] {
                ++ran;
                QThread::msleep(KXContextEvent::kSliceMs / 2 + 1);
            });
        }
        carrier.raise(7, KXEventMessage());
        carrier.printLog(QStringLiteral("filed"));
        carrier.post([&] { ++ran; });
    }));
    other->start();
    QVERIFY(other->wait());
    QTRY_COMPARE(ran, kItems + 1);
    QCOMPARE(ranAtEvent, kItems);
    QCOMPARE(ranAtLog, kItems);
}

QTEST_GUILESS_MAIN(tst_KXContextEvent)
#include "tst_KXContextEvent.moc"
