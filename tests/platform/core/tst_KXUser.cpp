/*
 * Pins down how a KXUser shares data with the sub-users it hands out, what copies of it hold, and
 * how its typed values survive the trip through a QVariantMap. A sub-user is created from a short
 * suffix but looked up by the parent's ID plus that suffix, and values set on one side are read on
 * the other, except for the ID. KXOrganize and KXUnion appear for their type numbers, KXOrganize
 * also for its user list. Each test builds its own objects, so the slots do not depend on their
 * order.
 */
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"

#include <QtTest>

class tst_KXUser : public QObject
{
    Q_OBJECT
private slots:
    void valueTypes();
    void subUserSharesParentData();
    void addSubTwiceGivesSameObject();
    void subUserMapAndId();
    void copyKeepsSubUsers();
    void extIdFromExtendParam();
    void absentParamsReadEmpty();
    void organizeUsers();
};

void tst_KXUser::valueTypes()
{
    QCOMPARE(KXUser().getValueType(), 0u);
    QCOMPARE(KXOrganize().getValueType(), 1u);
    QCOMPARE(KXUnion().getValueType(), 4u);
}

void tst_KXUser::subUserSharesParentData()
{
    KXUser user;
    user.setID(QStringLiteral("1234"));
    // The parent needs its ID first, because the sub-user's ID is built from it: "1234" and "a5"
    // give "1234a5".
    KXUser *sub = user.addSub(QStringLiteral("a5"));
    QVERIFY(sub);

    sub->setNick(QStringLiteral("nick"));
    user.setStatus(true);
    QCOMPARE(user.getNick(), QStringLiteral("nick"));
    QVERIFY(sub->getStatus());
    QCOMPARE(sub->getID(), QStringLiteral("1234a5"));
    QCOMPARE(user.getID(), QStringLiteral("1234"));
}

void tst_KXUser::addSubTwiceGivesSameObject()
{
    KXUser user;
    user.setID(QStringLiteral("1"));
    KXUser *first = user.addSub(QStringLiteral("a1"));
    QCOMPARE(user.addSub(QStringLiteral("a1")), first);
    QVERIFY(user.addSub(QStringLiteral("a2")) != first);
    // addSub takes the bare suffix "a1", getSub the full ID "1a1". An unknown ID yields null and
    // creates nothing to return.
    QCOMPARE(user.getSub(QStringLiteral("1a1")), first);
    QCOMPARE(user.getSub(QStringLiteral("1a3")), nullptr);
}

void tst_KXUser::subUserMapAndId()
{
    KXUser user;
    user.setID(QStringLiteral("7"));
    user.setUserName(QStringLiteral("name"));
    KXUser *sub = user.addSub(QStringLiteral("a9"));

    const QVariantMap map = sub->toMap();
    // The map comes from the shared data, so it carries the parent's "7" and not the sub-user's
    // own "7a9".
    QCOMPARE(map.value(QStringLiteral("id")).toString(), QStringLiteral("7"));
    QCOMPARE(map.value(QStringLiteral("username")).toString(), QStringLiteral("name"));

    // A new ID on the sub-user stays with it; neither the parent's getter nor its map may pick it
    // up.
    sub->setID(QStringLiteral("other"));
    QCOMPARE(sub->getID(), QStringLiteral("other"));
    QCOMPARE(user.getID(), QStringLiteral("7"));
    QCOMPARE(user.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("7"));
}

void tst_KXUser::copyKeepsSubUsers()
{
    KXUser user;
    user.setID(QStringLiteral("5"));
    KXUser *sub = user.addSub(QStringLiteral("a1"));

    KXUser copy(user);
    // Pointers are compared here: the copy hands out the very same sub-user object, not a clone of
    // it.
    QCOMPARE(copy.getSub(QStringLiteral("5a1")), sub);

    KXUser assigned;
    assigned = user;
    QCOMPARE(assigned.getSub(QStringLiteral("5a1")), sub);
    QCOMPARE(assigned.getID(), QStringLiteral("5"));
}

void tst_KXUser::extIdFromExtendParam()
{
    KXUser user;
    // The JSON key is the prefix "business" joined to "userId"; the number 12.0 is read back as
    // the integer 12.
    user.loadMap({{QStringLiteral("extendParam"), QStringLiteral("{\"business_userId\": 12.0}")}});
    QCOMPARE(user.getExtID(), 12);

    KXUser written;
    written.setExtID(12);
    written.setIsBoss(true);
    written.setStrictSelect(3);
    KXUser reloaded;
    reloaded.loadMap(written.toMap());
    QCOMPARE(reloaded.getExtID(), 12);
    QVERIFY(reloaded.getIsBoss());
    QCOMPARE(reloaded.getStrictSelect(), 3);
}

void tst_KXUser::absentParamsReadEmpty()
{
    KXUser user;
    QCOMPARE(user.getNick(), QString());
    QCOMPARE(user.getExtID(), 0);
    QVERIFY(!user.getFriend());
    QVERIFY(!user.getIsMamager());
    QVERIFY(!user.BelongingtoEnterprise());
}

void tst_KXUser::organizeUsers()
{
    KXOrganize organize;
    organize.addUser(QStringLiteral("a"));
    organize.addUser(QStringLiteral("b"));
    organize.addUser(QStringLiteral("a"));
    organize.removeUser(QStringLiteral("a"));
    organize.removeUser(QStringLiteral("missing"));

    QList<QString> out{QStringLiteral("x")};
    // The list keeps duplicates, so it holds a, b, a; one removal takes the first a and leaves b,
    // a. getUsers appends to what the caller passes in and returns the resulting size: 1 + 2 = 3.
    QCOMPARE(organize.getUsers(out), 3);
    QCOMPARE(out, (QList<QString>{QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("a")}));
}

QTEST_GUILESS_MAIN(tst_KXUser)
#include "tst_KXUser.moc"
