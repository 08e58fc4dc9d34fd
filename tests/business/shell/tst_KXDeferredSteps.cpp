/*
 * Checks when queued steps run: after the window's first paint, or after a set wait if it is never
 * painted, and one to each turn of the event loop. Steps that are still waiting are dropped
 * together with the KXDeferredSteps object that holds them.
 */
#include "business/shell/KXDeferredSteps.h"

#include <QtTest>
#include <QWidget>

#include <memory>

// A wait no test should reach: the window's paint releases the steps first.
constexpr int kLongWaitMs = 600000;

class tst_KXDeferredSteps : public QObject
{
    Q_OBJECT
private slots:
    void waitForTheFirstPaint();
    void oneStepToATurn();
    void windowNeverPaintedWaitsNoLonger();
    void waitingStepsGoWithIt();
};

void tst_KXDeferredSteps::waitForTheFirstPaint()
{
    QWidget window;
    window.resize(200, 100);
    KXDeferredSteps steps(&window, kLongWaitMs);
    bool ran = false;
    steps.add([&ran] { ran = true; });
    // A step that was simply posted to the event loop would run within these rounds. The window is
    // still hidden, so no paint can release it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(!ran);

    bool painted = false;
    // Notes a paint only while the step has not run, so painted ends up true only if the paint
    // came first.
    struct PaintSpy : QObject
    {
        bool *painted;
        bool *ran;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The step never runs before the paint, nor inside it.
            if (event->type() == QEvent::Paint && !*ran)
                *painted = true;
            return false;
        }
    } spy;
    spy.painted = &painted;
    spy.ran = &ran;
    window.installEventFilter(&spy);
    window.show();
    QTRY_VERIFY(ran);
    QVERIFY(painted);
}

void tst_KXDeferredSteps::oneStepToATurn()
{
    // With no window there is no paint to wait for.
    KXDeferredSteps steps(nullptr);
    QStringList order;
    steps.add([&] {
        order << QStringLiteral("first");
        // Posted while the first step runs. If both steps shared a turn, this entry would come
        // last instead of between them.
        QMetaObject::invokeMethod(this, [&] { order << QStringLiteral("posted by the first"); }, Qt::QueuedConnection);
    });
    steps.add([&] { order << QStringLiteral("second"); });
    // Adding only queues: nothing has run before the event loop turns.
    QCOMPARE(steps.pending(), 2);
    QTRY_COMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("posted by the first"),
                                     QStringLiteral("second")}));
    QCOMPARE(steps.pending(), 0);
}

void tst_KXDeferredSteps::windowNeverPaintedWaitsNoLonger()
{
    QWidget window; // never shown
    KXDeferredSteps steps(&window, 50);
    bool ran = false;
    steps.add([&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

void tst_KXDeferredSteps::waitingStepsGoWithIt()
{
    QWidget window;
    auto owned = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = owned;
    {
        KXDeferredSteps steps(&window, kLongWaitMs);
        steps.add([owned]() mutable { owned.reset(); });
        // The copy inside the waiting step is now the sole owner, so the weak pointer tells
        // whether that step still exists.
        owned.reset();
        QVERIFY(!watch.expired());
    }
    QVERIFY(watch.expired());
}

QTEST_MAIN(tst_KXDeferredSteps)
#include "tst_KXDeferredSteps.moc"
