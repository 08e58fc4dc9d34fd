#include "support/kx_base/CHttpClient.h"

#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QtTest>

class tst_CHttpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void postSendsBodyAndHeaders();
    void failures_data();
    void failures();
    void newClientsReuseTheConnection();
    void trustedAuthorityFile();

private:
    KXJsonApiFake m_fake;
};

void tst_CHttpClient::initTestCase()
{
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
}

void tst_CHttpClient::postSendsBodyAndHeaders()
{
    const QString reply = QStringLiteral(R"({"retCode":"200","msg":"好"})");
    QVERIFY(m_fake.setRoute(QStringLiteral("/echo"), KXJsonApiFake::Json, reply));
    // Large enough for libcurl to ask for "100 Continue" unless told not to.
    const QString body = QStringLiteral(R"({"text":"%1","pad":"%2"})")
                                 .arg(QString(600, QChar(0x4e2d)), QString(1100000, QLatin1Char('x')));
    std::map<std::string, std::string> headers{{"Content-Type", "application/json"},
                                               {"X-Test", "1"}};
    std::string response;
    std::string errorBuffer;

    CHttpClient client;
    QCOMPARE(client.Post(m_fake.url(QStringLiteral("/echo")).toStdString(), body.toStdString(),
                         headers, 5, response, errorBuffer),
             0);
    QCOMPARE(QString::fromStdString(response), reply);
    QVERIFY(errorBuffer.empty());

    const QList<KXJsonApiFake::Request> requests = m_fake.requests(QStringLiteral("/echo"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QCOMPARE(requests.first().body, body);
    QCOMPARE(requests.first().headers.value(QStringLiteral("X-Test")).toString(), QStringLiteral("1"));
    QCOMPARE(requests.first().headers.value(QStringLiteral("Content-Type")).toString(),
             QStringLiteral("application/json"));
    QVERIFY(!requests.first().headers.contains(QStringLiteral("Expect")));

    // The same client serves a second request.
    QCOMPARE(client.Post(m_fake.url(QStringLiteral("/echo")).toStdString(), "{}", headers, 5,
                         response, errorBuffer),
             0);
    QCOMPARE(QString::fromStdString(response), reply);
}

void tst_CHttpClient::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown"); // contained in getErrorShowString(code)
    // Only the hanging reply is meant to run out of time; the others get a
    // bound that a TLS handshake on a busy machine stays well inside.
    QTest::addColumn<int>("timeoutSecs");

    QTest::newRow("refused") << "refused" << 7 << "连接服务器失败" << 30;
    QTest::newRow("time-out") << "hang" << 28 << "超时" << 1;
    QTest::newRow("untrusted certificate") << "tls" << 60 << "证书" << 30;
}

void tst_CHttpClient::failures()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, shown);
    QFETCH(int, timeoutSecs);

    KXJsonApiFake tlsFake;
    QString url;
    if (kind == QLatin1String("refused")) {
        url = QStringLiteral("http://127.0.0.1:%1/x").arg(KXTestEnv::freeLoopbackPort());
    } else if (kind == QLatin1String("hang")) {
        QVERIFY(m_fake.setRoute(QStringLiteral("/slow"), KXJsonApiFake::Hang, QStringLiteral("{}"), 5));
        url = m_fake.url(QStringLiteral("/slow"));
    } else {
        QVERIFY2(tlsFake.start(QString(), true), qPrintable(tlsFake.errorString()));
        url = tlsFake.url(QStringLiteral("/x"));
    }

    std::map<std::string, std::string> headers;
    std::string response;
    std::string errorBuffer;
    CHttpClient client;
    QCOMPARE(client.Post(url.toStdString(), "{}", headers, timeoutSecs, response, errorBuffer), code);
    QVERIFY(!errorBuffer.empty());
    QVERIFY(response.empty());
    QVERIFY2(CHttpClient::getErrorShowString(code).contains(shown),
             qPrintable(CHttpClient::getErrorShowString(code)));
    QVERIFY(!CHttpClient::getErrorString(code).isEmpty());
}

void tst_CHttpClient::newClientsReuseTheConnection()
{
    // A server that keeps connections open, as the back end does.
    KXJsonApiFake server;
    QVERIFY2(server.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(server.errorString()));
    // The pooled handle sends each request's own headers, also when they
    // change from one request to the next.
    const char *const rounds[] = {"a", "b", "b"};
    for (int i = 0; i < 3; ++i) {
        std::map<std::string, std::string> headers{{"Content-Type", "application/json"}, {"X-Round", rounds[i]}};
        std::string response;
        std::string errorBuffer;
        CHttpClient client; // a new client per request, as the API service makes them
        QCOMPARE(client.Post(server.url(QStringLiteral("/trv2/sys001")).toStdString(), "{}", headers, 5,
                             response, errorBuffer),
                 0);
    }
    const QList<KXJsonApiFake::Request> requests = server.requests();
    QCOMPARE(requests.size(), 3);
    QVERIFY(requests.first().peerPort != 0);
    QCOMPARE(requests.at(1).peerPort, requests.first().peerPort);
    QCOMPARE(requests.at(2).peerPort, requests.first().peerPort);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(requests.at(i).headers.value(QStringLiteral("X-Round")).toString(), QString::fromLatin1(rounds[i]));
}

void tst_CHttpClient::trustedAuthorityFile()
{
    // The test certificate is its own authority: trusted when named, refused
    // by the system's store otherwise.
    KXJsonApiFake server;
    QVERIFY2(server.start(QString(), true, KXJsonApiFake::Serve::Operations), qPrintable(server.errorString()));
    const std::string url = server.url(QStringLiteral("/trv2/sys001")).toStdString();
    std::map<std::string, std::string> headers;
    std::string response;
    std::string errorBuffer;
    // As in the failures' table: a bound a TLS handshake on a busy machine
    // (under the thread sanitizer too) stays well inside.
    constexpr int kTimeoutSecs = 30;
    CHttpClient::setCaFile((KXTestEnv::fixturesDir() + QStringLiteral("/json_api_fake_cert.pem")).toStdString());
    const int trusted = CHttpClient().Post(url, "{}", headers, kTimeoutSecs, response, errorBuffer);
    CHttpClient::setCaFile(std::string());
    QCOMPARE(trusted, 0);
    QVERIFY(QString::fromStdString(response).contains(QLatin1String("verId")));
    QCOMPARE(CHttpClient().Post(url, "{}", headers, kTimeoutSecs, response, errorBuffer), 60);
}

QTEST_GUILESS_MAIN(tst_CHttpClient)
#include "tst_CHttpClient.moc"
