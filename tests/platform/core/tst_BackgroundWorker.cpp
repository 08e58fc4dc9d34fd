/*
 * Tests jobs that run on the global thread pool and hand their result to a receiver's member
 * function on the receiver's thread. Counting objects show whether each result is freed once it
 * has been delivered, or when its receiver is gone or there was none. Semaphores force the order
 * of events, so the tests do not depend on timing. Delivery needs the event loop of the main
 * thread, which the waiting macros run.
 */
#include "platform/core/BackgroundWorker.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

namespace {

// Kept outside the receiver so that it can still be read after the receiver is deleted. A plain
// int is enough, since the tests expect deliveries on the main thread only.
int g_deliveries = 0;

// A result that counts its living copies, so a lost one shows.
struct Counted
{
    // Atomic, because objects are made on pool threads and may be freed on the main thread.
    static QAtomicInt alive;
    explicit Counted(int tag = 0)
        : tag(tag)
    {
        alive.ref();
    }
    // Virtual, so that deleting a child through a base pointer also runs the child's destructor
    // and lowers both counters.
    virtual ~Counted() { alive.deref(); }
    int tag = 0;
};
QAtomicInt Counted::alive;

// Made by a job whose receiver takes the base: freed through its own type.
struct CountedChild : Counted
{
    // Separate from the base's counter of the same name, which it hides. One living child counts
    // as 1 in both, so a base part freed without its child part would show here.
    static QAtomicInt alive;
    CountedChild() { alive.ref(); }
    ~CountedChild() override { alive.deref(); }
};
QAtomicInt CountedChild::alive;

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> received; // the tags, -1 for a null result
    QList<QThread *> threads;

    // Not a slot: moc's invocation copies arguments, and the worker calls
    // the member through a functor anyway.
    void onResult(std::unique_ptr<Counted> result)
    {
        // The pointer is owned by this call, so the object is freed when the function returns;
        // only the tag is kept.
        received << (result ? result->tag : -1);
        threads << QThread::currentThread();
        ++g_deliveries;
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
    void resultIsDeliveredOnTheReceiversThread();
    void resultOfDestroyedReceiverIsFreed_data();
    void resultOfDestroyedReceiverIsFreed();
    void jobWithoutReceiverRunsAndItsResultIsFreed_data();
    void jobWithoutReceiverRunsAndItsResultIsFreed();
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
        [&jobThread]() -> Counted * {
            // Written on the pool thread and read by the test only after the delivery, when the
            // job has finished with it.
            jobThread = QThread::currentThread();
            return nullptr;
        },
        &receiver, &Receiver::onResult);

    // Runs the event loop until the call arrives; a plain comparison would come too early. A null
    // result must still cause a call, otherwise a receiver would wait for ever.
    QTRY_COMPARE(receiver.received.size(), 1);
    QCOMPARE(receiver.received.first(), -1);
    QCOMPARE(receiver.threads.first(), QThread::currentThread());
    QVERIFY(jobThread != QThread::currentThread());
}

void tst_BackgroundWorker::resultReachesOnlyItsOwnSlot()
{
    // The first job waits until the second has finished, so they finish in
    // the opposite order to their start.
    QSemaphore secondDone;
    Receiver firstReceiver;
    Receiver secondReceiver;
    BackgroundWorker::instance()->startWithSlot(
        [&secondDone] {
            // Blocks this pool thread until the second job releases the semaphore. With a single
            // pool thread the second job could not start.
            secondDone.acquire();
            return new Counted(1);
        },
        &firstReceiver, &Receiver::onResult);
    BackgroundWorker::instance()->startWithSlot(
        [&secondDone] {
            secondDone.release();
            return new Counted(2);
        },
        &secondReceiver, &Receiver::onResult);

    QTRY_COMPARE(g_deliveries, 2);
    // Had the results been matched by order of finishing, the tags would be swapped here.
    QCOMPARE(firstReceiver.received, QList<int>{1});
    QCOMPARE(secondReceiver.received, QList<int>{2});
    QCOMPARE(Counted::alive.loadAcquire(), 0);
}

void tst_BackgroundWorker::resultIsDeliveredOnTheReceiversThread()
{
    Receiver receiver;
    BackgroundWorker::instance()->startWithSlot([] { return new Counted(1); }, &receiver, &Receiver::onResult);
    // The three calls cover the ways a job may return its object: a plain pointer, an owning
    // pointer and a pointer to a derived type.
    BackgroundWorker::instance()->startWithSlot([] { return std::make_unique<Counted>(2); }, &receiver,
                                                &Receiver::onResult);
    BackgroundWorker::instance()->startWithSlot([] { return new CountedChild; }, &receiver, &Receiver::onResult);

    QTRY_COMPARE(receiver.received.size(), 3);
    QCOMPARE(receiver.threads.count(QThread::currentThread()), 3);
    QCOMPARE(Counted::alive.loadAcquire(), 0); // the receiver's pointer freed them
    QCOMPARE(CountedChild::alive.loadAcquire(), 0);
}

void tst_BackgroundWorker::resultOfDestroyedReceiverIsFreed_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<bool>("child");

    // The rows combine two choices: the receiver is deleted while the job is held back or after it
    // has ended, and the result is of the base or the derived type.
    QTest::newRow("receiver gone while the job runs") << true << false;
    QTest::newRow("receiver gone while the result waits for delivery") << false << false;
    QTest::newRow("a derived result, receiver gone while the job runs") << true << true;
    QTest::newRow("a derived result, receiver gone while it waits") << false << true;
}

void tst_BackgroundWorker::resultOfDestroyedReceiverIsFreed()
{
    QFETCH(bool, whileRunning);
    QFETCH(bool, child);
    QSemaphore started;
    QSemaphore mayFinish;
    auto *receiver = new Receiver;
    // Reports that the job is running, then keeps it there until the test lets it go. The
    // semaphores are held by reference and outlive the job, because the test waits for the pool
    // before it returns.
    const auto hold = [&started, &mayFinish] {
        started.release();
        mayFinish.acquire();
    };
    if (child) // freed through the job's own type, not the receiver's
        BackgroundWorker::instance()->startWithSlot([hold] { hold(); return new CountedChild; }, receiver,
                                                    &Receiver::onResult);
    else
        BackgroundWorker::instance()->startWithSlot([hold] { hold(); return new Counted; }, receiver,
                                                    &Receiver::onResult);

    // Without this wait the receiver could be deleted before the job has started, which is another
    // case than the row names.
    started.acquire();
    if (whileRunning)
        delete receiver;
    mayFinish.release();
    // Waits for the job without running the event loop, so a result that was queued stays
    // undelivered until the lines below.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    if (!whileRunning)
        delete receiver; // its queued call is pending now

    // Gives a call that was wrongly left in the queue the chance to arrive, so that a count of
    // zero means something.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(g_deliveries, 0);
    QCOMPARE(Counted::alive.loadAcquire(), 0);
    QCOMPARE(CountedChild::alive.loadAcquire(), 0);
}

void tst_BackgroundWorker::jobWithoutReceiverRunsAndItsResultIsFreed_data()
{
    QTest::addColumn<QString>("returns");

    QTest::newRow("nothing")             << "nothing";
    QTest::newRow("a pointer")           << "pointer";
    QTest::newRow("an owning pointer")   << "unique";
    QTest::newRow("a derived object")    << "child";
    QTest::newRow("a null pointer")      << "null";
}

void tst_BackgroundWorker::jobWithoutReceiverRunsAndItsResultIsFreed()
{
    QFETCH(QString, returns);
    // Null until the job has stored its thread, so it proves both that the job ran and where.
    QAtomicPointer<QThread> ranOn;
    const auto ran = [&ranOn] { ranOn.storeRelease(QThread::currentThread()); };
    BackgroundWorker *worker = BackgroundWorker::instance();
    if (returns == QLatin1String("nothing"))
        worker->start([ran] { ran(); });
    else if (returns == QLatin1String("pointer"))
        worker->start([ran] { ran(); return new Counted; });
    else if (returns == QLatin1String("unique"))
        worker->start([ran] { ran(); return std::make_unique<Counted>(); });
    else if (returns == QLatin1String("child"))
        worker->start([ran] { ran(); return new CountedChild; });
    else
        worker->start([ran]() -> Counted * { ran(); return nullptr; });

    // There is no delivery to wait for, so the end of the pool's work is the signal; by then the
    // results must be freed.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QVERIFY(ranOn.loadAcquire());
    QVERIFY(ranOn.loadAcquire() != QThread::currentThread());
    QCOMPARE(Counted::alive.loadAcquire(), 0);
    QCOMPARE(CountedChild::alive.loadAcquire(), 0);
}

QTEST_GUILESS_MAIN(tst_BackgroundWorker)
#include "tst_BackgroundWorker.moc"
