#include "platform/core/BackgroundWorker.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

namespace {

int g_deliveries = 0;

// A result that counts its living copies, so a lost one shows.
struct Counted
{
    static QAtomicInt alive;
    Counted() { alive.ref(); }
    ~Counted() { alive.deref(); }
};
QAtomicInt Counted::alive;

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<void *> received;
    QList<QThread *> threads;

public slots:
    void onResult(void *result)
    {
        received << result;
        threads << QThread::currentThread();
        ++g_deliveries;
    }
    void onCounted(void *result)
    {
        onResult(result);
        delete static_cast<Counted *>(result);
    }

public:
    // Not a Qt slot: moc's call of a slot copies its arguments, and a
    // unique_ptr cannot be copied. The worker calls it directly.
    void onOwned(std::unique_ptr<Counted> result)
    {
        onResult(result.get());
    }
};

} // namespace

class tst_BackgroundWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nullResultIsDelivered();
    void resultReachesOnlyItsOwnSlot();
    void destroyedReceiverGetsNothing();
    void typedResultIsDeliveredOnTheReceiversThread();
    void ownedResultIsDeliveredOnTheReceiversThread();
    void typedResultOfDestroyedReceiverIsFreed_data();
    void typedResultOfDestroyedReceiverIsFreed();
};

void tst_BackgroundWorker::initTestCase()
{
    // One test holds a job back until another has run: it needs two threads.
    if (QThreadPool::globalInstance()->maxThreadCount() < 2)
        QThreadPool::globalInstance()->setMaxThreadCount(2);
}

void tst_BackgroundWorker::init()
{
    g_deliveries = 0;
}

void tst_BackgroundWorker::nullResultIsDelivered()
{
    Receiver receiver;
    QThread *jobThread = nullptr;
    BackgroundWorker::instance()->startWithSlot(
        [&jobThread]() -> void * {
            jobThread = QThread::currentThread();
            return nullptr;
        },
        &receiver, &Receiver::onResult);

    QTRY_COMPARE(receiver.received.size(), 1);
    QCOMPARE(receiver.received.first(), nullptr);
    QCOMPARE(receiver.threads.first(), QThread::currentThread());
    QVERIFY(jobThread != QThread::currentThread());
}

void tst_BackgroundWorker::resultReachesOnlyItsOwnSlot()
{
    // The first job waits until the second has finished, so they finish in
    // the opposite order to their start.
    static int first = 1;
    static int second = 2;
    QSemaphore secondDone;
    Receiver firstReceiver;
    Receiver secondReceiver;
    BackgroundWorker::instance()->startWithSlot(
        [&secondDone]() -> void * {
            secondDone.acquire();
            return &first;
        },
        &firstReceiver, &Receiver::onResult);
    BackgroundWorker::instance()->startWithSlot(
        [&secondDone]() -> void * {
            secondDone.release();
            return &second;
        },
        &secondReceiver, &Receiver::onResult);

    QTRY_COMPARE(g_deliveries, 2);
    QCOMPARE(firstReceiver.received, QList<void *>{&first});
    QCOMPARE(secondReceiver.received, QList<void *>{&second});
}

void tst_BackgroundWorker::destroyedReceiverGetsNothing()
{
    static int result = 7;
    auto *receiver = new Receiver;
    BackgroundWorker::instance()->startWithSlot([]() -> void * { return &result; }, receiver,
                                                &Receiver::onResult);
    // The queued call is posted once the job is done; the receiver goes
    // before this thread's event loop can deliver it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    delete receiver;

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(g_deliveries, 0);
}

void tst_BackgroundWorker::typedResultIsDeliveredOnTheReceiversThread()
{
    Receiver receiver;
    BackgroundWorker::instance()->startWithSlot([] { return new Counted; }, &receiver, &Receiver::onCounted);

    QTRY_COMPARE(receiver.received.size(), 1);
    QVERIFY(receiver.received.first() != nullptr);
    QCOMPARE(receiver.threads.first(), QThread::currentThread());
    QCOMPARE(Counted::alive.loadAcquire(), 0); // the slot deleted it
}

void tst_BackgroundWorker::ownedResultIsDeliveredOnTheReceiversThread()
{
    Receiver receiver;
    BackgroundWorker::instance()->startWithSlot([] { return new Counted; }, &receiver, &Receiver::onOwned);
    BackgroundWorker::instance()->startWithSlot([] { return std::make_unique<Counted>(); }, &receiver,
                                                &Receiver::onOwned);
    BackgroundWorker::instance()->startWithSlot([]() -> Counted * { return nullptr; }, &receiver,
                                                &Receiver::onOwned);

    QTRY_COMPARE(receiver.received.size(), 3);
    QCOMPARE(receiver.received.count(nullptr), 1);
    QCOMPARE(receiver.threads.count(QThread::currentThread()), 3);
    QCOMPARE(Counted::alive.loadAcquire(), 0); // the slot's pointer freed them
}

void tst_BackgroundWorker::typedResultOfDestroyedReceiverIsFreed_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<bool>("owned");

    QTest::newRow("receiver gone while the job runs") << true << false;
    QTest::newRow("receiver gone while the result waits for delivery") << false << false;
    QTest::newRow("owning slot, receiver gone while the job runs") << true << true;
    QTest::newRow("owning slot, receiver gone while the result waits") << false << true;
}

void tst_BackgroundWorker::typedResultOfDestroyedReceiverIsFreed()
{
    QFETCH(bool, whileRunning);
    QFETCH(bool, owned);
    QSemaphore started;
    QSemaphore mayFinish;
    auto *receiver = new Receiver;
    auto job = [&started, &mayFinish] {
        started.release();
        mayFinish.acquire();
        return new Counted;
    };
    if (owned)
        BackgroundWorker::instance()->startWithSlot(job, receiver, &Receiver::onOwned);
    else
        BackgroundWorker::instance()->startWithSlot(job, receiver, &Receiver::onCounted);

    started.acquire();
    if (whileRunning)
        delete receiver;
    mayFinish.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    if (!whileRunning)
        delete receiver; // its queued call is pending now

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(g_deliveries, 0);
    QCOMPARE(Counted::alive.loadAcquire(), 0);
}

QTEST_GUILESS_MAIN(tst_BackgroundWorker)
#include "tst_BackgroundWorker.moc"
