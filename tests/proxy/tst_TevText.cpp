/*
 * Checks the proxy's text helpers without a server or a socket: reading durations, writing JSON
 * strings, cleaning request paths and splitting back-end addresses. Each test has a table, filled
 * by the slot with the _data suffix, and Qt Test runs the slot itself once for every row. Refused
 * input has rows of its own, marked by a valid column where the function can refuse.
 */
#include "proxy/TevReverseProxy.h"
#include "proxy/TevRouter.h"
#include "proxy/TevText.h"

#include <QtTest>

class tst_TevText : public QObject
{
    Q_OBJECT
private slots:
    void parseDuration_data();
    void parseDuration();
    void jsonString_data();
    void jsonString();
    void cleanPath_data();
    void cleanPath();
    void parseUrl_data();
    void parseUrl();
};

void tst_TevText::parseDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Nanoseconds: "1.5h" is 5400 seconds and "2h45m" is 9900 seconds, each times 1000000000.
    QTest::addColumn<qint64>("nanos");

    QTest::newRow("seconds") << "90s" << true << qint64(90) * 1000000000;
    QTest::newRow("fraction") << "1.5h" << true << qint64(5400) * 1000000000;
    QTest::newRow("compound") << "2h45m" << true << qint64(9900) * 1000000000;
    QTest::newRow("negative") << "-1s" << true << qint64(-1000000000);
    QTest::newRow("millis") << "300ms" << true << qint64(300000000);
    QTest::newRow("micro and nano") << "1us2ns" << true << qint64(1002);
    // Zero is the one number accepted without a unit; "60" below is refused.
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("bare number") << "60" << false << qint64(0);
    QTest::newRow("word") << "soon" << false << qint64(0);
    QTest::newRow("unknown unit") << "5d" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    // About 3.6e22 nanoseconds, while a qint64 ends near 9.2e18. The result must be refused and
    // not wrap around.
    QTest::newRow("overflow") << "9999999999h" << false << qint64(0);
}

void tst_TevText::parseDuration()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, nanos);
    const auto parsed = TevText::parseDuration(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // The value is read only if there is one, as dereferencing an empty optional is undefined.
    if (valid)
        QCOMPARE(qint64(*parsed), nanos);
}

void tst_TevText::jsonString_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("plain") << QByteArray("42") << QByteArray("\"42\"");
    QTest::newRow("quotes and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("line break") << QByteArray("a\nb") << QByteArray("\"a\\nb\"");
    // With <, > and & escaped, the string can stand inside an HTML script element without ending
    // it.
    QTest::newRow("markup") << QByteArray("</script>&") << QByteArray("\"\\u003c/script\\u003e\\u0026\"");
    QTest::newRow("control") << QByteArray("\x01") << QByteArray("\"\\u0001\"");
    QTest::newRow("chinese") << QByteArray("该key") << QByteArray("\"该key\"");
    // The three bytes are U+2028 in UTF-8, which older JavaScript does not allow unescaped in a
    // string literal.
    QTest::newRow("line separator") << QByteArray("\xE2\x80\xA8") << QByteArray("\"\\u2028\"");
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD and the output stays valid
    // text.
    QTest::newRow("invalid utf-8") << QByteArray("\xFF") << QByteArray("\"\\ufffd\"");
}

void tst_TevText::jsonString()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);
    QCOMPARE(QByteArray::fromStdString(TevText::jsonString(text.toStdString())), json);
}

void tst_TevText::cleanPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cleaned");

    QTest::newRow("doubled slash") << "/cache//get" << "/cache/get";
    QTest::newRow("dot") << "/./cache/get" << "/cache/get";
    QTest::newRow("dot dot") << "/x/../cache/get" << "/cache/get";
    // A ".." at the root has nothing to remove and is dropped, so the path cannot climb above "/".
    QTest::newRow("above root") << "/../../cache/get" << "/cache/get";
    // The slash at the end survives cleaning.
    QTest::newRow("trailing slash kept") << "/v1/a/" << "/v1/a/";
    QTest::newRow("empty") << "" << "/";
}

void tst_TevText::cleanPath()
{
    QFETCH(QString, path);
    QFETCH(QString, cleaned);
    QCOMPARE(QString::fromStdString(TevRouter::cleanPath(path.toStdString())), cleaned);
}

void tst_TevText::parseUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    // The host keeps a port written in the address, while the port column has the number alone.
    // Without one, the scheme supplies it: https gives 443 and the host stays "h.example".
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");

    QTest::newRow("with port and path") << "http://h.example:81/base" << true << "h.example:81" << "81";
    QTest::newRow("https default port") << "https://h.example" << true << "h.example" << "443";
    QTest::newRow("ipv6") << "http://[::1]:8080" << true << "[::1]:8080" << "8080";
    QTest::newRow("user info dropped") << "http://u:p@h:1/" << true << "h:1" << "1";
    QTest::newRow("unclosed bracket") << "http://[::1" << false << "" << "";
    // The port contains the letter o and not a zero.
    QTest::newRow("bad port") << "http://h:8o/" << false << "" << "";
    QTest::newRow("bad escape") << "http://h/%zz" << false << "" << "";
    QTest::newRow("control character") << "http://h/\x01" << false << "" << "";
    QTest::newRow("missing scheme") << "://h" << false << "" << "";
    // Without a scheme, the text before the colon would have to be one, and a scheme cannot start
    // with a digit.
    QTest::newRow("colon in first segment") << "1.2.3.4:80" << false << "" << "";
}

void tst_TevText::parseUrl()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(QString, port);
    // A refused address is reported by std::invalid_argument, so both outcomes check valid:
    // returning is right only for valid rows, throwing only for the others. The host and port of
    // invalid rows are not compared.
    try {
        const auto url = TevReverseProxy::parseUrl(address.toStdString());
        QVERIFY(valid);
        QCOMPARE(QString::fromStdString(url.host), host);
        QCOMPARE(QString::fromStdString(url.port), port);
    } catch (const std::invalid_argument &) {
        QVERIFY(!valid);
    }
}

QTEST_GUILESS_MAIN(tst_TevText)
#include "tst_TevText.moc"
