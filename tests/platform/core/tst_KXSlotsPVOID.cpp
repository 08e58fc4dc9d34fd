/*
 * Checks that KXSlotsPVOID passes its pointer on to the function set, if there is one, and deletes
 * itself after a single on_action().
 */
#include "platform/core/KXSlotsPVOID.h"

#include <QPointer>
#include <QtTest>

namespace {

void *g_received = nullptr;
int g_calls = 0;

void remember(void *pointer)
{
    g_received = pointer;
    ++g_calls;
}

} // namespace

class tst_KXSlotsPVOID : public QObject
{
    Q_OBJECT
private slots:
    void callsFunctionOnceThenDeletesItself();
    void withoutFunctionOnlyDeletesItself();
};

void tst_KXSlotsPVOID::callsFunctionOnceThenDeletesItself()
{
    int value = 5;
    // QPointer turns null when the object is deleted, which makes the self-deletion visible.
    QPointer<KXSlotsPVOID> slot = new KXSlotsPVOID;
    slot->setFunc(remember);
    slot->on_action(&value);

    QCOMPARE(g_calls, 1);
    QCOMPARE(g_received, static_cast<void *>(&value));
    QVERIFY(slot.isNull());
}

void tst_KXSlotsPVOID::withoutFunctionOnlyDeletesItself()
{
    // The earlier test left this at 1.
    g_calls = 0;
    QPointer<KXSlotsPVOID> slot = new KXSlotsPVOID;
    slot->on_action(nullptr);

    QCOMPARE(g_calls, 0);
    QVERIFY(slot.isNull());
}

QTEST_GUILESS_MAIN(tst_KXSlotsPVOID)
#include "tst_KXSlotsPVOID.moc"
