/*
 * Runs Task objects on the global thread pool and checks what their signals deliver to receivers
 * on the test thread. A state job reports through the notifier while it runs and once more with
 * its return value; a pointer job delivers its result once. The receivers collect everything in
 * lists, and the tests spin the event loop until the expected number of entries has arrived.
 */
#include "platform/core/Task.h"

#include <QThreadPool>
#include <QtTest>

namespace {

class StateReceiver : public QObject
{
    Q_OBJECT
public:
    QList<KXStateArgs> reports;

public slots:
    void onState(const KXStateArgs &args) { reports << args; }
};

class PointerReceiver : public QObject
{
    Q_OBJECT
public:
    QList<void *> received;

public slots:
    void onResult(void *result) { received << result; }
};

// Gives each field a value of its own, partly derived from the code (code 2 gives progress 20 and
// value 2), so a dropped or swapped field shows up in compareFields.
KXStateArgs record(bool completed, int code, const QString &text)
{
    KXStateArgs args;
    args.completed = completed;
    args.ok = true;
    args.code = code;
    args.text = text;
    args.detail = QStringLiteral("detail");
    args.progress = code * 10;
    args.extra = QStringLiteral("extra");
    args.value = QVariant(code);
    return args;
}

// A failing QCOMPARE returns from this helper only; the calling test is marked as failed but runs
// on.
void compareFields(const KXStateArgs &actual, const KXStateArgs &expected)
{
    QCOMPARE(actual.completed, expected.completed);
    QCOMPARE(actual.ok, expected.ok);
    QCOMPARE(actual.code, expected.code);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.detail, expected.detail);
    QCOMPARE(actual.progress, expected.progress);
    QCOMPARE(actual.extra, expected.extra);
    QCOMPARE(actual.value, expected.value);
}

} // namespace

class tst_Task : public QObject
{
    Q_OBJECT
private slots:
    void stateReportsKeepJobFlagsAndFinalIsCompleted();
    void emptyJobsStillReport();
};

void tst_Task::stateReportsKeepJobFlagsAndFinalIsCompleted()
{
    StateReceiver receiver;
    auto *task = new Task([](StateNotifier *notifier) {
        notifier->notifyState(record(false, 1, QStringLiteral("first")));
        notifier->notifyState(record(true, 2, QStringLiteral("second")));
        return record(false, 3, QStringLiteral("最后"));
    });
    // With autoDelete on, the pool deletes the task after running it. The connection is therefore
    // made before start(), and the task is not touched afterwards.
    QVERIFY(task->autoDelete());
    connect(&task->m_stateSignal, &KXStateChangedSignal::action, &receiver, &StateReceiver::onState);
    QThreadPool::globalInstance()->start(task);

    // The signal is emitted on a pool thread and queued to the receiver's thread, so the reports
    // arrive only while this macro processes events.
    QTRY_COMPARE(receiver.reports.size(), 3);
    compareFields(receiver.reports.at(0), record(false, 1, QStringLiteral("first")));
    compareFields(receiver.reports.at(1), record(true, 2, QStringLiteral("second")));
    // The job returned completed = false, yet the final report arrives as true. The interim
    // reports above keep the flag the job gave them.
    compareFields(receiver.reports.at(2), record(true, 3, QStringLiteral("最后")));
}

void tst_Task::emptyJobsStillReport()
{
    StateReceiver stateReceiver;
    // The function type selects the kind of task; the function itself is empty and must not be
    // called.
    auto *stateTask = new Task(std::function<KXStateArgs(StateNotifier *)>());
    connect(&stateTask->m_stateSignal, &KXStateChangedSignal::action, &stateReceiver,
            &StateReceiver::onState);
    PointerReceiver pointerReceiver;
    auto *pointerTask = new Task(std::function<void *()>());
    connect(&pointerTask->m_resultSignal, &KXSignalPVOID::action, &pointerReceiver,
            &PointerReceiver::onResult);
    QThreadPool::globalInstance()->start(stateTask);
    QThreadPool::globalInstance()->start(pointerTask);

    QTRY_COMPARE(stateReceiver.reports.size(), 1);
    QVERIFY(stateReceiver.reports.first().completed);
    // An empty pointer job still signals once, with a null pointer, so whoever waits for it gets
    // an answer.
    QTRY_COMPARE(pointerReceiver.received, QList<void *>{nullptr});
}

QTEST_GUILESS_MAIN(tst_Task)
#include "tst_Task.moc"
