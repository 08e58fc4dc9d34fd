/*
 * Checks KXJsonReader against QJsonDocument: text the reader accepts must give the same values and
 * types, and for text it declines parse() must return false. A table of texts drives that
 * comparison; two further slots cover the order of keys and the reuse of one reader after a failed
 * parse. Keys and values are addressed by int handles obtained from root(), member(), firstKey()
 * and nextKey(), with -1 for none.
 */
#include "business/services/KXJsonReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>

namespace {

// The same value with the same type all the way down; QVariant's own
// comparison would call 1 and 1.0, or 1 and "1", equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Tells 1 from 1.0 before a value is read, and lets the switch below rely on both sides having
    // the same type.
    if (a.userType() != b.userType())
        return false;
    switch (a.userType()) {
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        // QVariantMap sorts its keys, so equal key lists mean the same member names, and y.value()
        // below cannot fall back to a default for a missing key.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i) {
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Compares the bits, so 0.0 and -0.0, which are equal under ==, count as different.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    // The types already match, and a null has no further value to compare.
    case QMetaType::Nullptr:
        return true;
    default:
        // The isNull() part separates a null QString from an empty one, which == treats as equal.
        return a == b && a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    }
}

// Builds a string from one UTF-16 unit, so that a row can hold half a surrogate pair, such as
// 0xD83D, without its partner.
QString lone(ushort unit)
{
    return QString(QChar(unit));
}

} // namespace

class tst_KXJsonReader : public QObject
{
    Q_OBJECT
private slots:
    void readsAsJsonDocument_data();
    void readsAsJsonDocument();
    void membersInTextOrder();
    void reuseAcrossTexts();
};

void tst_KXJsonReader::readsAsJsonDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain"); // read by the reader, not left to QJsonDocument

    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("chat body") << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"k-1\",\"content\":{\"text\":\"你好\"},"
                                                 "\"user\":{\"nick\":\"n\",\"organId\":12}}") << true;
    QTest::newRow("spaces everywhere") << QStringLiteral(" \r\n{ \"a\" :\t[ 1 , { } , [ ] ]\n, \"b\" : null }\n ") << true;
    QTest::newRow("empty object") << QStringLiteral("{}") << true;
    QTest::newRow("literals") << QStringLiteral("{\"t\":true,\"f\":false,\"n\":null}") << true;
    QTest::newRow("escapes") << QStringLiteral("{\"a\\u0062\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u0000\"}") << true;
    // arg() replaces both %1, giving the emoji raw in the key and in the value; the value then
    // repeats it as an escaped pair.
    QTest::newRow("pairs") << QStringLiteral("{\"%1\":\"x%1\\ud83d\\ude00\"}").arg(emoji) << true;
    // The last two numbers lie at the edges of the signed 64-bit range: -9223372036854775808 is
    // the smallest that fits, 9223372036854775808 is one above the largest.
    QTest::newRow("integers") << QStringLiteral("{\"a\":0,\"b\":-0,\"c\":-42,\"d\":123456789012345678,"
                                                "\"e\":-9223372036854775808,\"f\":9223372036854775808}") << true;
    QTest::newRow("fractions and exponents")
        << QStringLiteral("{\"a\":1.5,\"b\":1e2,\"c\":3.0,\"d\":2.5E-3,\"e\":1e308,\"f\":-0.0,\"g\":4.9e-324}") << true;
    QTest::newRow("last of equal keys") << QStringLiteral("{\"a\":1,\"b\":{\"x\":1,\"x\":[2]},\"a\":\"two\"}") << true;
    // The outer object is a level too, so kMaxDepth - 1 arrays inside it just reach the limit. One
    // array more, in the next row, is declined.
    QTest::newRow("deep") << QString(QStringLiteral("[").repeated(KXJsonReader::kMaxDepth - 1)).prepend(QStringLiteral("{\"a\":"))
                                 + QStringLiteral("]").repeated(KXJsonReader::kMaxDepth - 1) + QStringLiteral("}") << true;

    // QJsonDocument takes these, each in a way of its own: left to it.
    QTest::newRow("too deep") << QString(QStringLiteral("[").repeated(KXJsonReader::kMaxDepth)).prepend(QStringLiteral("{\"a\":"))
                                     + QStringLiteral("]").repeated(KXJsonReader::kMaxDepth) + QStringLiteral("}") << false;
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFF{\"a\":1}") << false;
    QTest::newRow("mark in a string") << QStringLiteral("{\"a\":\"\uFEFFb\"}") << false;
    QTest::newRow("control character") << QStringLiteral("{\"a\":\"x\ty\"}") << false;
    QTest::newRow("unknown escape") << QStringLiteral("{\"a\":\"\\x\"}") << false;
    QTest::newRow("escaped half pair") << QStringLiteral("{\"a\":\"\\ud83d\"}") << false;
    // Both keys name the same emoji, once escaped and once raw.
    QTest::newRow("escaped pair in a key") << QStringLiteral("{\"\\ud83d\\ude00\":1,\"%1\":2}").arg(emoji) << false;
    QTest::newRow("loose number") << QStringLiteral("{\"a\":1.}") << false;
    QTest::newRow("lone half pair") << QStringLiteral("{\"a\":\"%1\"}").arg(lone(0xD83D)) << false;

    // Broken for both.
    QTest::newRow("array") << QStringLiteral("[1]") << false;
    QTest::newRow("garbage after") << QStringLiteral("{\"a\":1} x") << false;
    QTest::newRow("truncated") << QStringLiteral("{\"a\":\"b") << false;
    QTest::newRow("trailing comma") << QStringLiteral("{\"a\":1,}") << false;
    QTest::newRow("leading zero") << QStringLiteral("{\"a\":01}") << false;
    QTest::newRow("out of range") << QStringLiteral("{\"a\":1e400}") << false;
    QTest::newRow("bad literal") << QStringLiteral("{\"a\":tru}") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_KXJsonReader::readsAsJsonDocument()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);

    KXJsonReader reader;
    QCOMPARE(reader.parse(text), plain);
    if (!plain)
        return;
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVariantMap expected;
    // Built member by member, so that each value has the type QJsonValue::toVariant() gives it;
    // for equal keys the reader must agree with the one member QJsonObject kept.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        expected.insert(it.key(), it.value().toVariant());
    QVERIFY(sameValue(reader.variant(KXJsonReader::root()), expected));
    QCOMPARE(reader.isEmptyObject(KXJsonReader::root()), object.isEmpty());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Characters outside Latin-1 do not survive toLatin1(), so the round trip gives a
        // different string for such a key, as for the emoji row.
        const QByteArray name = it.key().toLatin1();
        if (QString::fromLatin1(name) != it.key())
            continue; // members are asked for by Latin-1 names
        const int value = reader.member(KXJsonReader::root(), QLatin1String(name));
        QVERIFY2(value >= 0, name);
        QVERIFY2(sameValue(reader.variant(value), it.value().toVariant()), name);
        // For values other than strings, text() has to agree with QVariant::toString(): 12 gives
        // "12", true gives "true", and an object or array gives an empty string.
        const QString text = it.value().isString() ? it.value().toString() : it.value().toVariant().toString();
        QCOMPARE(reader.text(value), text);
    }
    QCOMPARE(reader.member(KXJsonReader::root(), QLatin1String("missing")), -1);
}

void tst_KXJsonReader::membersInTextOrder()
{
    KXJsonReader reader;
    QVERIFY(reader.parse(QStringLiteral("{\"b\":{\"x\":[1,{\"y\":2}]},\"a\":\"s\",\"b\":3,\"c\":{}}")));
    QStringList keys;
    // The walk returns keys as they stand in the text, so b comes up twice, while member() below
    // finds the later one, 3.
    for (int key = reader.firstKey(KXJsonReader::root()); key >= 0; key = reader.nextKey(KXJsonReader::root(), key))
        keys << reader.string(key);
    QCOMPARE(keys, (QStringList{"b", "a", "b", "c"}));

    const int first = reader.firstKey(KXJsonReader::root());
    // valueOf() is static and needs only the key's handle to give the handle of its value.
    const int inner = KXJsonReader::valueOf(first);
    QCOMPARE(reader.kind(inner), KXJsonReader::Object);
    // The value of x is an array with an object in it; nextKey() has to step over all of that to
    // find that no second key follows.
    QCOMPARE(reader.nextKey(inner, reader.firstKey(inner)), -1);
    QCOMPARE(reader.member(inner, QLatin1String("y")), -1); // only the object's own members
    QCOMPARE(reader.text(reader.member(KXJsonReader::root(), QLatin1String("b"))), QStringLiteral("3"));
    QCOMPARE(reader.firstKey(reader.member(KXJsonReader::root(), QLatin1String("c"))), -1);
    // a holds a string, and asking a string for a member gives -1 just as a missing name does.
    QCOMPARE(reader.member(reader.member(KXJsonReader::root(), QLatin1String("a")), QLatin1String("x")), -1);
    QCOMPARE(reader.text(reader.member(KXJsonReader::root(), QLatin1String("c"))), QString());
}

void tst_KXJsonReader::reuseAcrossTexts()
{
    KXJsonReader reader;
    QVERIFY(reader.parse(QStringLiteral("{\"a\":{\"b\":[1,2,3]},\"c\":\"long text\"}")));
    // This text breaks off inside an object, so the next parse must start afresh from a half-read
    // state.
    QVERIFY(!reader.parse(QStringLiteral("{\"a\":")));
    QVERIFY(reader.parse(QStringLiteral("{\"z\":1}")));
    // a belongs to the first text; finding it here would mean that old content outlives a parse.
    QCOMPARE(reader.member(KXJsonReader::root(), QLatin1String("a")), -1);
    QCOMPARE(reader.variant(KXJsonReader::root()), QVariant(QVariantMap{{"z", qlonglong(1)}}));
}

QTEST_GUILESS_MAIN(tst_KXJsonReader)
#include "tst_KXJsonReader.moc"
