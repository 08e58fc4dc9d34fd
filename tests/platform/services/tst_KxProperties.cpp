/*
 * Checks a list of key and value pairs that remembers the order of insertion. The tests fill a
 * list, change it and compare the order of its keys as well as its values. Conversion to a map or
 * to JSON gives up that order for key order.
 */
#include "platform/services/KxProperties.h"

#include <QtTest>

class tst_KxProperties : public QObject
{
    Q_OBJECT
private slots:
    void fromMapIsInKeyOrder();
    void insertKeepsPositionOrAppends();
    void missingKeys();
    void loadMapKeepsOtherKeys();
    void toJson_data();
    void toJson();
};

void tst_KxProperties::fromMapIsInKeyOrder()
{
    QVariantMap map;
    map.insert(QStringLiteral("zeta"), 1);
    map.insert(QStringLiteral("alpha"), 2);
    map.insert(QStringLiteral("Mid"), 3);
    const KxProperties fromMap(map);
    // Sorted by character code, so upper case comes first: 'M' is 0x4D and 'a' is 0x61.
    QCOMPARE(fromMap.keys(), (QStringList{"Mid", "alpha", "zeta"}));

    QHash<QString, QVariant> hash;
    hash.insert(QStringLiteral("a"), 1);
    hash.insert(QStringLiteral("b"), 2);
    const KxProperties fromHash(hash);
    // QHash has no defined order, so the expected order is taken from the same, unchanged hash.
    QCOMPARE(fromHash.keys(), QStringList(hash.keys()));
    QCOMPARE(fromHash.get(QStringLiteral("b")), QVariant(2));
}

void tst_KxProperties::insertKeepsPositionOrAppends()
{
    KxProperties list;
    list.insert(QStringLiteral("b"), 1);
    list.insert(QStringLiteral("a"), 2);
    // A known key keeps its place at index 0 and takes the new value, even one of another type.
    list.insert(QStringLiteral("b"), QStringLiteral("x"));
    QCOMPARE(list.keys(), (QStringList{"b", "a"}));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list[QStringLiteral("b")], QVariant(QStringLiteral("x")));

    list.insert(QStringLiteral("B"), 3); // keys are case-sensitive
    QCOMPARE(list.findIndex(QStringLiteral("B")), 2);

    list.remove(QStringLiteral("a"));
    // "B" moves up from index 2 to 1; removal leaves no gap.
    QCOMPARE(list.keys(), (QStringList{"b", "B"}));
}

void tst_KxProperties::missingKeys()
{
    KxProperties list;
    list.insert(QStringLiteral("a"), 1);

    QVERIFY(!list.get(QStringLiteral("none")).isValid());
    // The const reference selects the const operator[], which must not add the key. The same
    // lookup on the non-const list does add it, as shown below.
    const KxProperties &constList = list;
    QVERIFY(!constList[QStringLiteral("none")].isValid());
    QCOMPARE(list.count(), 1);

    list.remove(QStringLiteral("none"));
    QCOMPARE(list.keys(), QStringList{"a"});

    QVariant &added = list[QStringLiteral("new")];
    QVERIFY(!added.isValid());
    QCOMPARE(list.keys(), (QStringList{"a", "new"}));
    // Writes through the reference into the stored entry, which get() then returns.
    added = 5;
    QCOMPARE(list.get(QStringLiteral("new")), QVariant(5));
}

void tst_KxProperties::loadMapKeepsOtherKeys()
{
    KxProperties list;
    list.insert(QStringLiteral("keep"), 1);
    list.insert(QStringLiteral("change"), 2);
    list.loadMap({{QStringLiteral("change"), 20}, {QStringLiteral("added"), 30}});

    // "change" stays at index 1 with its new value; "added" is new and goes to the end.
    QCOMPARE(list.keys(), (QStringList{"keep", "change", "added"}));
    QCOMPARE(list.get(QStringLiteral("change")), QVariant(20));
    QCOMPARE(list.toMap(), (QVariantMap{{"keep", 1}, {"change", 20}, {"added", 30}}));
}

void tst_KxProperties::toJson_data()
{
    QTest::addColumn<QVariantMap>("pairs");
    QTest::addColumn<QString>("json");

    QTest::newRow("empty") << QVariantMap() << "{}";
    QTest::newRow("key order, compact")
        << QVariantMap{{"b", QStringLiteral("文字")}, {"a", 1}, {"c", true}}
        << QStringLiteral("{\"a\":1,\"b\":\"文字\",\"c\":true}");
}

void tst_KxProperties::toJson()
{
    QFETCH(QVariantMap, pairs);
    QFETCH(QString, json);
    KxProperties list; // filled against key order: the JSON is in key order anyway
    const QStringList keys = pairs.keys();
    // The map's keys are sorted, so for a, b, c this inserts c, b, a.
    for (int i = keys.size() - 1; i >= 0; --i)
        list.insert(keys.at(i), pairs.value(keys.at(i)));
    QCOMPARE(list.toJson(), json);
}

QTEST_GUILESS_MAIN(tst_KxProperties)
#include "tst_KxProperties.moc"
