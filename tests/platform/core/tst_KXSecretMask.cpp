/*
 * Checks that KXSecretMask replaces secret values by six asterisks in JSON text, in addresses and
 * in log lines that mix the two, and leaves the rest as it was. Each test is driven by a table:
 * the function ending in _data adds rows of input and expected output, and Qt Test calls the
 * matching function once per row. The comparison is on the exact text, so spacing and escapes
 * count too.
 */
#include "platform/core/KXSecretMask.h"

#include <QtTest>

class tst_KXSecretMask : public QObject
{
    Q_OBJECT
private slots:
    void maskJson_data();
    void maskJson();
    void maskUrl_data();
    void maskUrl();
    void maskText_data();
    void maskText();
};

void tst_KXSecretMask::maskJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");

    // The mask has six characters for the two of p1 as for longer values, so it does not give away
    // their length.
    QTest::newRow("password and token") << R"({"account":"a","passWord":"p1","accessToken":"t1"})"
                                        << R"({"account":"a","passWord":"******","accessToken":"******"})";
    QTest::newRow("names in any case") << R"({"PASSWORD":"p","imToken":"t","smsCode":"1","VerifyCode":"2"})"
                                       << R"({"PASSWORD":"******","imToken":"******","smsCode":"******","VerifyCode":"******"})";
    QTest::newRow("storage keys") << R"({"accessKeyId":"id","accessKeySecret":"s","securityToken":"x"})"
                                  << R"({"accessKeyId":"******","accessKeySecret":"******","securityToken":"******"})";
    // invcode contains vcode and must still be left alone, so a plain search for that word inside
    // names would hide too much.
    QTest::newRow("verification code") << R"({"vcode":"123456","verId":"v1","invcode":"i"})"
                                       << R"({"vcode":"******","verId":"v1","invcode":"i"})";
    QTest::newRow("bank account and bank code")
            << R"({"accountNo":"6222","bankcode":"ICBC","cardNo":"6223","payAccntNum":"1","bankname":"工商银行"})"
            << R"({"accountNo":"******","bankcode":"******","cardNo":"******","payAccntNum":"******","bankname":"工商银行"})";
    // The first quote inside the value is escaped, while the last one follows an escaped backslash
    // and so ends the value.
    QTest::newRow("escaped quotes inside the value")
            << R"({"pwd":"a\"b\\","next":"n"})" << R"({"pwd":"******","next":"n"})";
    // A number is masked by a quoted string, which keeps the result valid JSON.
    QTest::newRow("numbers") << R"({"checkCode":123456,"count":5})"
                             << R"({"checkCode":"******","count":5})";
    QTest::newRow("spaces around the colon") << "{ \"password\" :\n \"p\" }"
                                             << "{ \"password\" :\n \"******\" }";
    QTest::newRow("nested object") << R"({"data":{"user":{"imToken":"t","name":"n"}}})"
                                   << R"({"data":{"user":{"imToken":"******","name":"n"}}})";
    // One level deeper, a quote with one backslash ends the value and a quote with three belongs
    // to it, so the mask must stop at the former.
    QTest::newRow("json inside a string")
            << R"({"payload":"{\"passWord\":\"p\\\"q\",\"x\":1}"})"
            << R"({"payload":"{\"passWord\":\"******\",\"x\":1}"})";
    QTest::newRow("escaped reply") << R"({\"imToken\":\"t\",\"retCode\":\"200\"})"
                                   << R"({\"imToken\":\"******\",\"retCode\":\"200\"})";
    // Empty, null and boolean values stay, although password and token are masked names.
    QTest::newRow("nothing to hide") << R"({"password":"","token":null,"tokenValid":true})"
                                     << R"({"password":"","token":null,"tokenValid":true})";
    QTest::newRow("secret word only in a value") << R"({"msg":"password wrong"})"
                                                 << R"({"msg":"password wrong"})";
    // Cut-off text is masked to its end, and no closing quote is added.
    QTest::newRow("unterminated value") << R"({"password":"abc)" << R"({"password":"******")";
    QTest::newRow("not json") << "<html>token</html>" << "<html>token</html>";
    QTest::newRow("chinese") << R"({"name":"张三","passWord":"密码"})"
                             << R"({"name":"张三","passWord":"******"})";
    QTest::newRow("name with non-ASCII letters") << R"({"旧Password":"p","名字":"n"})"
                                                 << R"({"旧Password":"******","名字":"n"})";
    // A name this long must still be recognised by its ending.
    const QString longName = QString(60, QLatin1Char('x')) + QStringLiteral("Token"); // 65 characters
    QTest::newRow("name of the longest kind") << QStringLiteral("{\"%1\":\"t\"}").arg(longName)
                                              << QStringLiteral("{\"%1\":\"******\"}").arg(longName);
}

void tst_KXSecretMask::maskJson()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(KXSecretMask::maskJson(text), masked);
}

void tst_KXSecretMask::maskUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("masked");

    QTest::newRow("no query") << "http://h/api/login" << "http://h/api/login";
    // The value ends at the next &, so y=2 and the fragment stay.
    QTest::newRow("token among others") << "http://h/a?x=1&accessToken=abc&y=2#f"
                                        << "http://h/a?x=1&accessToken=******&y=2#f";
    QTest::newRow("first item") << "http://h/a?pwd=p" << "http://h/a?pwd=******";
}

void tst_KXSecretMask::maskUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, masked);
    QCOMPARE(KXSecretMask::maskUrl(url), masked);
}

void tst_KXSecretMask::maskText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");

    QTest::newRow("address in a log line") << "URL-http://h/x?a=1&accessToken=t42 retry"
                                           << "URL-http://h/x?a=1&accessToken=****** retry";
    // Here the value in the address ends at the JSON quote, and the passWord member after it is
    // masked as well.
    QTest::newRow("address and member")
        << R"({"url":"http://h/p?token=t5","passWord":"p","size":3})"
        << R"({"url":"http://h/p?token=******","passWord":"******","size":3})";
    // The search goes on after the first address, and ftp counts as well as http.
    QTest::newRow("two addresses") << "a ftp://h/?pwd=1 b http://h/?x=2&vcode=9"
                                   << "a ftp://h/?pwd=****** b http://h/?x=2&vcode=******";
    QTest::newRow("nothing to hide") << "GET http://h/a?x=1 200" << "GET http://h/a?x=1 200";
}

void tst_KXSecretMask::maskText()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(KXSecretMask::maskText(text), masked);
}

QTEST_GUILESS_MAIN(tst_KXSecretMask)
#include "tst_KXSecretMask.moc"
