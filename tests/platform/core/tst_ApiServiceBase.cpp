/*
 * Drives the service's post calls against a fake HTTP server on this machine and checks the result
 * map, the error text, the number of requests and the log lines. A test sets a route on the fake,
 * posts through the small service class below, then reads back what the fake recorded and what the
 * log handler caught. The fake and the service are shared by all tests, so init clears the fake
 * and the caught log before each one. The pause between attempts is set to zero once at the start,
 * which keeps the retry tests short.
 */
#include "platform/core/ApiServiceBase.h"

#include "platform/core/ApiResponseHeader.h"
#include "support/kx_base/CHttpClient.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QtTest>

#include <mutex>
#include <utility>

namespace {

// Supplies what the base leaves to its subclasses: the envelope around the parameters and the full
// address. The using line makes post public here, so the tests can call it directly.
class TestApiService : public ApiServiceBase
{
public:
    using ApiServiceBase::post;

    // Set once the fake is running, since its address is known only then. The map form of post
    // gets a bare path and needs it; the text form is given a complete address.
    QString baseUrl;

protected:
    void handlePostParams(QVariantMap &params) override
    {
        // The right side is built from the old map before the assignment, so {"a":1} becomes
        // {"appId":"kx","params":{"a":1}}. The map is the caller's own, changed in place.
        params = QVariantMap{{QStringLiteral("appId"), QStringLiteral("kx")},
                             {QStringLiteral("params"), params}};
    }
    QString getRequestUrl(const QString &path) override { return baseUrl + path; }
};

struct LoggedMessage
{
    QtMsgType type;
    QString text;
};

// Guards g_apiLog, since a message handler can be called from whichever thread logs.
std::mutex g_logMutex;
QList<LoggedMessage> g_apiLog;
// The handler that was active before init, QtTest's own during a run. It gets the messages that
// are not caught, and cleanup puts it back.
QtMessageHandler g_testHandler = nullptr;

void captureApiLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only the "api" category is caught; the rest goes on to the test's handler, so warnings still
    // show in the test output. The pointer is null until init has stored it, hence the check.
    if (qstrcmp(context.category, "api") != 0) {
        if (g_testHandler)
            g_testHandler(type, context, message);
        return;
    }
    std::lock_guard<std::mutex> locker(g_logMutex);
    g_apiLog.append({type, message});
}

QList<LoggedMessage> takeApiLog()
{
    std::lock_guard<std::mutex> locker(g_logMutex);
    // Hands over the list and leaves an empty one in a single step under the lock, so no message
    // is lost or returned twice.
    return std::exchange(g_apiLog, {});
}

// Counts the lines that announce a repeated attempt, told apart from the final result line by
// their text.
int countRetryLines(const QList<LoggedMessage> &log)
{
    int count = 0;
    for (const LoggedMessage &message : log)
        count += message.text.contains(QLatin1String("retry URL")) ? 1 : 0;
    return count;
}

} // namespace

class tst_ApiServiceBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replies_data();
    void replies();
    void timeoutRetriesAndFails();
    void longestPostSecs_data();
    void longestPostSecs();
    void refusedConnection_data();
    void refusedConnection();
    void mapFormSendsCompactEnvelope();
    void secretsStayOutOfLogAndTexts();

private:
    KXJsonApiFake m_fake;
    TestApiService m_service;
};

void tst_ApiServiceBase::initTestCase()
{
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    m_service.baseUrl = m_fake.url(QString());
    // Without this each failed attempt would be followed by the product's pause.
    ApiServiceBase::RetryInterval = 0;
    // The type must be known to Qt's meta-type system by name, without this test registering it.
    QVERIFY(QMetaType::type("ApiResponseHeader") != QMetaType::UnknownType);
}

void tst_ApiServiceBase::init()
{
    // The rows of one test reuse the same path and expect exact request counts, so earlier
    // requests must be gone.
    QVERIFY(m_fake.reset());
    // Throws away messages that an earlier test caught but did not take, as
    // mapFormSendsCompactEnvelope does.
    takeApiLog();
    g_testHandler = qInstallMessageHandler(&captureApiLog);
}

void tst_ApiServiceBase::cleanup()
{
    // Runs after failed tests too, so the failure of one test does not leave the catching handler
    // installed.
    qInstallMessageHandler(g_testHandler);
}

void tst_ApiServiceBase::replies_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("error"); // empty: success; ending in ",": a prefix
    QTest::addColumn<QString>("resp");

    const QString object = QStringLiteral(R"({"retCode":"200","retMsg":"成功","data":{"n":1}})");
    const QString noResult = QStringLiteral("接口未返回任何结果");
    const QString unparsable = QStringLiteral("接口返回解析失败,");

    QTest::newRow("object") << KXJsonApiFake::Json << object << QString() << object;
    // The same object sent as a JSON string: the caller must see no difference, so the expected
    // reply text is the plain object.
    QTest::newRow("quoted escaped object")
            << KXJsonApiFake::Quoted << object << QString() << object;
    // An object without any field still counts as success; the code and message are not required
    // here.
    QTest::newRow("empty object") << KXJsonApiFake::Json << "{}" << QString() << "{}";
    QTest::newRow("empty body") << KXJsonApiFake::Empty << QString() << noResult << QString();
    // A quoted empty string has no content once unquoted, so it is treated like the empty body
    // above.
    QTest::newRow("two quotes") << KXJsonApiFake::Json << "\"\"" << noResult << QString();
    // Valid JSON, but not an object. This error has a fixed text that does not end in a comma, so
    // it is compared in full.
    QTest::newRow("array") << KXJsonApiFake::Json << R"([{"retCode":"200"}])"
                           << QStringLiteral("接口返回解析失败,返回内容不是JSON对象")
                           << R"([{"retCode":"200"}])";
    QTest::newRow("not json") << KXJsonApiFake::Text << "<html>502 Bad Gateway</html>"
                              << unparsable << "<html>502 Bad Gateway</html>";
    // The closing brace is left out: the body sent is {"retCode":"200" and the reply text must
    // still be kept for the caller.
    QTest::newRow("truncated object") << KXJsonApiFake::Json << R"({"retCode":"200")"
                                      << unparsable << R"({"retCode":"200")";
    QTest::newRow("closed without answer") << KXJsonApiFake::Close << QString()
                                           << QStringLiteral("接口请求出错,") << QString();
}

void tst_ApiServiceBase::replies()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, error);
    QFETCH(QString, resp);
    QVERIFY(m_fake.setRoute(QStringLiteral("/reply"), behaviour, body));

    const QString url = m_fake.url(QStringLiteral("/reply"));
    QString post = QStringLiteral(R"({"a":1})");
    // A marker that shows whether the map was replaced or added to.
    QVariantMap result{{QStringLiteral("caller"), 1}};
    QString errorText;
    const bool ok = m_service.post(url, post, result, errorText, 3, 5);

    QCOMPARE(ok, error.isEmpty());
    // The parser's or client's own reason follows the comma and is not fixed, so only the
    // beginning is compared, and the length shows that some reason is there.
    if (error.endsWith(QLatin1Char(','))) {
        QVERIFY2(errorText.startsWith(error), qPrintable(errorText));
        QVERIFY2(errorText.size() > error.size(), "the reason is missing");
    } else {
        QCOMPARE(errorText, error);
    }
    QCOMPARE(result.value(QStringLiteral("API_URL")).toString(), url);
    QCOMPARE(result.value(QStringLiteral("API_POST")).toString(), post);
    QCOMPARE(result.value(QStringLiteral("API_RESP")).toString(), resp);
    // Success replaces the caller's map by the reply; failure only adds.
    QCOMPARE(result.contains(QStringLiteral("caller")), !ok);
    // Skips the empty object, which succeeds without these fields.
    if (ok && body.contains(QLatin1String("retCode"))) {
        QCOMPARE(result.value(QStringLiteral("retCode")).toString(), QStringLiteral("200"));
        QCOMPARE(result.value(QStringLiteral("retMsg")).toString(), QStringLiteral("成功"));
    }
    // Only a failed connection or a time-out is tried again.
    QCOMPARE(m_fake.requests(QStringLiteral("/reply")).size(), 1);

    const QList<LoggedMessage> log = takeApiLog();
    // One call gives one message: debug for success, critical for failure.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().type, ok ? QtDebugMsg : QtCriticalMsg);
}

void tst_ApiServiceBase::timeoutRetriesAndFails()
{
    // The route holds its answer back, so the attempts run into the time-out although the body
    // would be a valid reply.
    QVERIFY(m_fake.setRoute(QStringLiteral("/slow"), KXJsonApiFake::Hang,
                            QStringLiteral(R"({"retCode":"200"})"), 5));
    QString body = QStringLiteral("{}");
    QVariantMap result;
    QString error;
    QVERIFY(!m_service.post(m_fake.url(QStringLiteral("/slow")), body, result, error, 2, 1));

    QCOMPARE(error, QStringLiteral("接口请求出错,%1").arg(CHttpClient::getErrorShowString(28)));
    // Two attempts were asked for, and both must reach the server. The log has a retry line for
    // each of them, not just for the second.
    QCOMPARE(m_fake.requests(QStringLiteral("/slow")).size(), 2);
    QCOMPARE(countRetryLines(takeApiLog()), 2);

    ApiResponseHeader header;
    header.setReturnMsg(error);
    // Ties the two classes together: the error written by post must hold the words that the
    // header's getter looks for.
    QCOMPARE(header.getReturnMsg(), QStringLiteral("连接服务器失败!"));
}

void tst_ApiServiceBase::longestPostSecs_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("secs");
    // The product's settings: 3 attempts of 30 s, 5 s apart.
    QTest::newRow("default attempts") << 0 << 105;
    // Values below one are read as the default of three: 3 x (30 + 5) = 105.
    QTest::newRow("fewer than one") << -1 << 105;
    // The pause is counted even for a single attempt: 1 x (30 + 5) = 35, and five give 5 x 35 =
    // 175.
    QTest::newRow("one attempt") << 1 << 35;
    QTest::newRow("five attempts") << 5 << 175;
}

// What a wait for an answer must outlast: every attempt's time-out and pause.
void tst_ApiServiceBase::longestPostSecs()
{
    QFETCH(int, attempts);
    QFETCH(int, secs);
    // Puts the zero pause back when the function is left, also when a comparison fails and returns
    // early. Otherwise later retry tests would wait five seconds per pause.
    const auto restore = qScopeGuard([interval = ApiServiceBase::RetryInterval.load()] {
        ApiServiceBase::RetryInterval = interval;
    });
    ApiServiceBase::RetryInterval = 5;
    QCOMPARE(ApiServiceBase::longestPostSecs(attempts), secs);
}

void tst_ApiServiceBase::refusedConnection_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("retryLines");

    QTest::newRow("0 means the default of 3") << 0 << 3;
    // A single attempt writes no retry line, while two write two and three write three.
    QTest::newRow("1 is tried once") << 1 << 0;
    QTest::newRow("2") << 2 << 2;
}

void tst_ApiServiceBase::refusedConnection()
{
    QFETCH(int, attempts);
    QFETCH(int, retryLines);
    // A port with no listener makes the system refuse the connection at once, which is a different
    // failure from a time-out.
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QVERIFY(port != 0);

    QString body = QStringLiteral("{}");
    QVariantMap result;
    QString error;
    QVERIFY(!m_service.post(QStringLiteral("http://127.0.0.1:%1/x").arg(port), body, result, error,
                            attempts, 5));

    QCOMPARE(error, QStringLiteral("接口请求出错,连接服务器失败"));
    const QList<LoggedMessage> log = takeApiLog();
    QCOMPARE(countRetryLines(log), retryLines);
    // The retry lines come first and the final failure closes the log as critical.
    QCOMPARE(log.last().type, QtCriticalMsg);

    ApiResponseHeader header;
    header.setReturnMsg(error);
    QCOMPARE(header.getReturnMsg(), QStringLiteral("网络异常，请检查网络!"));
}

void tst_ApiServiceBase::mapFormSendsCompactEnvelope()
{
    QVERIFY(m_fake.setRoute(QStringLiteral("/api/op"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200"})")));
    QVariantMap params{{QStringLiteral("name"), QStringLiteral("张 三")},
                       {QStringLiteral("count"), 2}};
    QVariantMap result;
    QString error;
    QVERIFY2(m_service.post(QStringLiteral("/api/op"), params, result, error, 1, 5),
             qPrintable(error));

    // The map sorts its keys, so count comes before name although it was added second. Compact
    // means no spaces between the parts; the space inside the name stays.
    const QString expected = QStringLiteral(R"({"appId":"kx","params":{"count":2,"name":"张 三"}})");
    // The envelope is visible in the caller's map after the call, because the parameters are
    // passed by reference.
    QCOMPARE(params.value(QStringLiteral("appId")).toString(), QStringLiteral("kx"));
    const QList<KXJsonApiFake::Request> requests = m_fake.requests(QStringLiteral("/api/op"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QCOMPARE(requests.first().body, expected);
    QCOMPARE(requests.first().headers.value(QStringLiteral("Content-Type")).toString(),
             QStringLiteral("application/json"));
    QCOMPARE(requests.first().headers.value(QStringLiteral("Accept")).toString(),
             QStringLiteral("application/json"));
    QCOMPARE(requests.first().headers.value(QStringLiteral("Accept-Charset")).toString(),
             QStringLiteral("utf-8"));
    QCOMPARE(result.value(QStringLiteral("API_POST")).toString(), expected);
    QCOMPARE(result.value(QStringLiteral("API_URL")).toString(), m_fake.url(QStringLiteral("/api/op")));
}

// Follows three secrets along different ways: the password in the body, the access token in both
// body and address, and the other token in the reply. They must reach their receivers but appear
// neither in the log nor in the request and reply texts put into the result.
void tst_ApiServiceBase::secretsStayOutOfLogAndTexts()
{
    const QString password = QStringLiteral("pw-Secret-1");
    const QString accessToken = QStringLiteral("tok-Secret-2");
    const QString imToken = QStringLiteral("im-Secret-3");
    QVERIFY(m_fake.setRoute(
            QStringLiteral("/login"), KXJsonApiFake::Json,
            QStringLiteral(R"({"retCode":"200","data":{"imToken":"%1","user":"alice"}})").arg(imToken)));

    QVariantMap params{{QStringLiteral("account"), QStringLiteral("alice")},
                       {QStringLiteral("passWord"), password},
                       {QStringLiteral("accessToken"), accessToken}};
    QVariantMap result;
    QString error;
    QVERIFY2(m_service.post(QStringLiteral("/login?accessToken=") + accessToken, params, result,
                            error, 1, 5),
             qPrintable(error));

    // The server gets the real values, and so does the caller.
    QVERIFY(m_fake.requests().first().body.contains(password));
    QCOMPARE(result.value(QStringLiteral("data")).toMap().value(QStringLiteral("imToken")).toString(),
             imToken);

    // The order matters: the checks at the end read the request text at 0 and the reply text at 1.
    QStringList texts{result.value(QStringLiteral("API_POST")).toString(),
                      result.value(QStringLiteral("API_RESP")).toString()};
    for (const LoggedMessage &message : takeApiLog())
        texts << message.text;
    // More than the two texts above means that at least one log line was caught; without one the
    // loop would prove nothing about the log.
    QVERIFY(texts.size() > 2);
    for (const QString &text : qAsConst(texts)) {
        for (const QString &secret : {password, accessToken, imToken})
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }
    // The harmless account name is still there, so the texts were masked in places and not simply
    // emptied.
    QVERIFY(texts.at(0).contains(QLatin1String("alice")));
    QVERIFY(texts.at(1).contains(QLatin1String("alice")));
}

QTEST_GUILESS_MAIN(tst_ApiServiceBase)
#include "tst_ApiServiceBase.moc"
