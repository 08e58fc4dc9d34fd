/*
 * Checks how values and callback names are turned into JavaScript source. Three table-driven tests
 * cover the literals made from JSON values, whole calls with their arguments, and the rule for a
 * single identifier. The expected scripts are compared character by character, so a change in
 * escaping or spacing shows up even when the script would still mean the same.
 */
#include "support/browser/KXScript.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>

class tst_KXScript : public QObject
{
    Q_OBJECT
private slots:
    void literal_data();
    void literal();
    void call_data();
    void call();
    void identifiers_data();
    void identifiers();
};

void tst_KXScript::literal_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("script");

    QTest::newRow("plain") << QJsonValue(QStringLiteral("abc")) << QStringLiteral("\"abc\"");
    // The literal is delimited by double quotes, so only those are escaped; the apostrophe stays
    // as it is.
    QTest::newRow("quotes") << QJsonValue(QStringLiteral("it's \"x\"")) << QStringLiteral("\"it's \\\"x\\\"\"");
    QTest::newRow("backslash") << QJsonValue(QStringLiteral("a\\b")) << QStringLiteral("\"a\\\\b\"");
    QTest::newRow("line breaks") << QJsonValue(QStringLiteral("a\nb\rc")) << QStringLiteral("\"a\\nb\\rc\"");
    QTest::newRow("line separators") << QJsonValue(QStringLiteral("a\u2028b\u2029c")) << QStringLiteral("\"a\\u2028b\\u2029c\"");
    // U+0001 has no short escape and takes the four-digit form, while tab, backspace and form feed
    // use their short ones.
    QTest::newRow("control characters") << QJsonValue(QStringLiteral("\x01\t\b\f")) << QStringLiteral("\"\\u0001\\t\\b\\f\"");
    QTest::newRow("closing script tag") << QJsonValue(QStringLiteral("')</script>")) << QStringLiteral("\"')</script>\"");
    QTest::newRow("non-BMP") << QJsonValue(QStringLiteral("\U0001F600 中")) << QStringLiteral("\"\U0001F600 中\"");
    QTest::newRow("number") << QJsonValue(3) << QStringLiteral("3");
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("k"), QStringLiteral("v'")}})
                            << QStringLiteral("{\"k\":\"v'\"}");
    // The separator is escaped inside containers too, not just in a top-level string.
    QTest::newRow("list") << QJsonValue(QJsonArray{1, QStringLiteral("\u2028")}) << QStringLiteral("[1,\"\\u2028\"]");
    // A default-constructed QJsonValue is null, not undefined.
    QTest::newRow("null") << QJsonValue() << QStringLiteral("null");
}

void tst_KXScript::literal()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, script);
    QCOMPARE(KXScript::literal(value), script);
}

void tst_KXScript::call_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("script");

    QTest::newRow("callback") << QStringLiteral("onDone") << QStringLiteral("onDone(\"a'b\",2)");
    QTest::newRow("dotted path") << QStringLiteral("window.jsBundle.openTab") << QStringLiteral("window.jsBundle.openTab(\"a'b\",2)");
    // A name that is not a dotted path of identifiers yields an empty script, so its text never
    // becomes part of a call.
    QTest::newRow("page text as name") << QStringLiteral("alert(1);f") << QString();
    // Split at the dots this gives "window", "" and "f"; the empty middle part rejects the whole
    // name.
    QTest::newRow("empty part") << QStringLiteral("window..f") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_KXScript::call()
{
    QFETCH(QString, function);
    QFETCH(QString, script);
    // The list mixes a string and a number, so each row with a valid name must end in ("a'b",2),
    // without a space after the comma.
    QCOMPARE(KXScript::call(function, {QStringLiteral("a'b"), 2}), script);
}

void tst_KXScript::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("letters") << QStringLiteral("callBack") << true;
    QTest::newRow("underscore and dollar") << QStringLiteral("_cb$1") << true;
    QTest::newRow("leading digit") << QStringLiteral("1cb") << false;
    QTest::newRow("dot") << QStringLiteral("a.b") << false;
    QTest::newRow("call") << QStringLiteral("f()") << false;
    QTest::newRow("space") << QStringLiteral("a b") << false;
    // JavaScript itself accepts this letter in a name; the check is narrower and takes ASCII only.
    QTest::newRow("non-ASCII letter") << QStringLiteral("é") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_KXScript::identifiers()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(KXScript::isIdentifier(name), valid);
}

QTEST_GUILESS_MAIN(tst_KXScript)
#include "tst_KXScript.moc"
