/*
 * Tests how a header turns stored connection errors into texts for the user, and what is carried
 * over when one header is copied into another. The getter test stores a text and reads it back
 * through the translation; the copy test fills every field of a source with its own value and
 * compares the target field by field.
 */
#include "platform/core/ApiResponseHeader.h"

#include <QtTest>

namespace {

// A derived response whose message getter is overridden, as the client's
// typed responses may do: copyHeaders must go through the virtual getters.
class PrefixedHeader : public ApiResponseHeader
{
public:
    QString getReturnMsg() const override { return QStringLiteral("prefix:") + ApiResponseHeader::getReturnMsg(); }
};

} // namespace

class tst_ApiResponseHeader : public QObject
{
    Q_OBJECT
private slots:
    void getReturnMsg_data();
    void getReturnMsg();
    void copyHeadersKeepsUrl();
};

void tst_ApiResponseHeader::getReturnMsg_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("failed connection") << "接口请求出错,连接服务器失败" << "网络异常，请检查网络!";
    QTest::newRow("time-out") << "接口请求出错,请求服务器超时" << "连接服务器失败!";
    // Holds the words of both cases above; the expected text is that of the failed connection,
    // which fixes the order of the two checks.
    QTest::newRow("connection text wins over time-out") << "接口请求出错,连接服务器失败超时"
                                                       << "网络异常，请检查网络!";
    // Comes back unchanged, so the translation depends on the prefix as well as on the words after
    // it.
    QTest::newRow("connection text without prefix") << "连接服务器失败" << "连接服务器失败";
    QTest::newRow("server message") << "密码错误" << "密码错误";
    QTest::newRow("empty") << QString() << QString();
}

void tst_ApiResponseHeader::getReturnMsg()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ApiResponseHeader header;
    header.setReturnMsg(stored);
    QCOMPARE(header.getReturnMsg(), shown);
}

void tst_ApiResponseHeader::copyHeadersKeepsUrl()
{
    PrefixedHeader source;
    source.setSuccess(true);
    source.setReturnCode(QStringLiteral("200"));
    source.setReturnMsg(QStringLiteral("接口请求出错,连接服务器失败"));
    source.setErrorMsg(QStringLiteral("detail"));
    source.setUrl(QStringLiteral("http://source/url"));
    source.setPost(QStringLiteral("{\"a\":1}"));
    source.setResp(QStringLiteral("{\"b\":2}"));

    ApiResponseHeader target;
    // Differs from the source's address, so the last check can tell a kept value from a copied
    // one.
    target.setUrl(QStringLiteral("http://target/url"));
    target.copyHeaders(&source);

    QVERIFY(target.isSuccess());
    QCOMPARE(target.getReturnCode(), QStringLiteral("200"));
    // The source's override yields "prefix:" plus the translated text. Copying the stored field
    // instead would lose "prefix:".
    QCOMPARE(target.getReturnMsg(), QStringLiteral("prefix:网络异常，请检查网络!"));
    QCOMPARE(target.getErrorMsg(), QStringLiteral("detail"));
    QCOMPARE(target.getPost(), QStringLiteral("{\"a\":1}"));
    QCOMPARE(target.getResp(), QStringLiteral("{\"b\":2}"));
    QCOMPARE(target.getUrl(), QStringLiteral("http://target/url"));
}

QTEST_GUILESS_MAIN(tst_ApiResponseHeader)
#include "tst_ApiResponseHeader.moc"
