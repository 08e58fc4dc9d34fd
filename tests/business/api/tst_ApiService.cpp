/*
 * Sends requests through ApiService::postForResponse to a fake HTTP server on the loopback address
 * and checks both ends: what was sent, and what the response, signal and log say afterwards. A
 * test sets a route on the fake and the account state, posts, and then reads the results; the call
 * also writes the envelope it sent back into the caller's parameter map. Account, configuration,
 * post header and default timeout are shared by the whole process, so init() and cleanup() put
 * them back around each row. The configuration file and the fake must be ready before that, which
 * initTestCase() sees to.
 */
#include "business/api/ApiService.h"

#include "business/api/IApiAccount.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/CHttpClient.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Text that is not a JSON object gives an empty map, so a mistyped row shows up as a difference in
// the envelope.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}

// Both map types keep their keys sorted, so equal maps give equal text. Expected strings must be
// written the same way, with sorted keys and no blanks: "pagesize" comes before "param".
QString compact(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// The user id comes first and the organisation second: user(7, 5) shows up in an envelope as
// userId 7 and organId 5.
UserInfo user(int id, int organId)
{
    UserInfo info;
    info.id = id;
    info.organID = organId;
    return info;
}

} // namespace

// Lets UserInfo travel in a QVariant, which the test data column needs. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(UserInfo)

class tst_ApiService : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before everything else, then init() and cleanup() around each data
    // row, not just around each test.
    void initTestCase();
    void init();
    void cleanup();

    void envelope_data();
    void envelope();
    void accountOverrideOnItsThreadOnly();
    void installedAccountSpeaksForRequests();
    void requestUrl_data();
    void requestUrl();
    void foreignOriginIsRefusedUnsent_data();
    void foreignOriginIsRefusedUnsent();
    void transport_data();
    void transport();
    void refusedConnectionIsRetried();
    void wrongKindOfBodyFailsTheResponse_data();
    void wrongKindOfBodyFailsTheResponse();
    void credentialsAreMaskedInTextsAndLog();

private:
    // Held by pointer so that every row gets a fresh capture and cleanup() can end it.
    std::unique_ptr<KXLogCapture> m_apiLog;
    void setApiUrl(const QString &url);

    // Serves as the application directory during the run and is removed together with this object.
    QTemporaryDir m_dir;
    // One server is shared by all tests; the routes are set by the tests themselves.
    KXJsonApiFake m_fake;
};

void tst_ApiService::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    const QString ini = m_dir.filePath(QStringLiteral("config/kx.ini"));
    {
        // The inner scope matters: the QSettings destructor writes the values to disk, and
        // KXConfiger reads the file right after.
        QSettings settings(ini, QSettings::IniFormat);
        // This token is what an envelope carries while nobody is signed in.
        settings.setValue(QStringLiteral("DefaultAccessToken"), QStringLiteral("qoz"));
        // Makes the payment platform a second configured origin, which
        // foreignOriginIsRefusedUnsent relies on.
        settings.setValue(QStringLiteral("KxpUrl"), QStringLiteral("https://pay.example.test:8443/kxp/"));
    }
    KXConfiger::instance()->init(ini);
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    // Removes the wait between attempts, so the retry tests take no longer than the attempts
    // themselves. It stays in force for the whole run.
    ApiServiceBase::RetryInterval = 0;
}

void tst_ApiService::init()
{
    // requestUrl and refusedConnectionIsRetried point the service elsewhere, so the fake's address
    // is set again before each row.
    setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Tests count the requests of their own row, so whatever an earlier row left in the fake must
    // go.
    QVERIFY(m_fake.reset());
    // A null token and a default user stand for the state before login. Rows that need an account
    // set one afterwards.
    DataContext::setAccessToken(QString());
    DataContext::setMyself(UserInfo());
    TRV::RunConfig::instance()->setSingleGroup(false);
    KXConfiger::instance()->setSingleGroup(QString());
    // getPostHeader() hands out a reference to the service's own map, so entries added by one row
    // would otherwise go out with the next.
    ApiService::instance()->getPostHeader().clear();
    // Created last, so that the lines taken later belong to this row.
    m_apiLog = std::make_unique<KXLogCapture>("api");
}

void tst_ApiService::cleanup()
{
    m_apiLog.reset();
    // Undoes the change made by transport(). This runs after a failed row too, so the short
    // timeout cannot leak into later tests.
    ApiServiceBase::DefaultTimeout = 30;
}

// Changes the base address for the whole process, not for a single request.
void tst_ApiService::setApiUrl(const QString &url)
{
    KXConfiger::instance()->setApiUrl(url);
}

void tst_ApiService::envelope_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("token");
    QTest::addColumn<UserInfo>("myself");
    QTest::addColumn<QString>("singleGroup"); // null: the normal edition
    QTest::addColumn<QVariantMap>("postHeader");
    QTest::addColumn<QString>("expected"); // the envelope without "reqSeq"

    // With no user the userId member is left out altogether, while organId is still sent as 0.
    QTest::newRow("before login: default token, organisation 0, no user")
            << QVariantMap() << QString() << UserInfo() << QString() << QVariantMap()
            << R"({"accessToken":"qoz","channel":"PC","organId":0,"param":{}})";
    QTest::newRow("logged in") << json(R"({"a":"x"})") << "T1" << user(7, 5) << QString() << QVariantMap()
                               << R"({"accessToken":"T1","channel":"PC","organId":5,"param":{"a":"x"},"userId":7})";
    // The input's user id beats the signed-in 7 and is sent as the number 17, while param keeps
    // the original text "17".
    QTest::newRow("user id input as text wins and stays in param")
            << json(R"({"userId":"17"})") << "T1" << user(7, 5) << QString() << QVariantMap()
            << R"({"accessToken":"T1","channel":"PC","organId":5,"param":{"userId":"17"},"userId":17})";
    // A user id that cannot be read as a number becomes 0. It does not fall back to the signed-in
    // 7.
    QTest::newRow("user id input that is no number")
            << json(R"({"userId":"x"})") << "T1" << user(7, 5) << QString() << QVariantMap()
            << R"({"accessToken":"T1","channel":"PC","organId":5,"param":{"userId":"x"},"userId":0})";
    // Entries of "@HEADER" move to the top level and the key itself leaves param. Here organId 9
    // beats 5 and userId 3 beats 7, and pagesize passes through unchanged.
    QTest::newRow("header entries lifted, organisation and user from the header win")
            << json(R"({"@HEADER":{"organId":9,"userId":3,"pagesize":20},"q":1})") << "T1" << user(7, 5)
            << QString() << QVariantMap()
            << R"({"accessToken":"T1","channel":"PC","organId":9,"pagesize":20,"param":{"q":1},"userId":3})";
    // The token, sequence, channel and group id are written after the lifted entries, so the
    // header's values lose: grpId 99 becomes the configured 7.
    QTest::newRow("computed members replace the header's")
            << json(R"({"@HEADER":{"accessToken":"h","reqSeq":"h","channel":"h","grpId":99}})") << "T1"
            << user(7, 5) << "7" << QVariantMap()
            << R"({"accessToken":"T1","channel":"PC","grpId":7,"organId":5,"param":{},"userId":7})";
    QTest::newRow("header that is no map is dropped")
            << json(R"({"@HEADER":"text","q":1})") << QString() << UserInfo() << QString() << QVariantMap()
            << R"({"accessToken":"qoz","channel":"PC","organId":0,"param":{"q":1}})";
    // The post header is applied over the computed members, so "X" replaces "PC" and the extra
    // entry is added. Only param resists and keeps the caller's input.
    QTest::newRow("post header replaces computed members, not param")
            << json(R"({"q":1})") << QString() << UserInfo() << QString()
            << json(R"({"channel":"X","param":"p","extra":true})")
            << R"({"accessToken":"qoz","channel":"X","extra":true,"organId":0,"param":{"q":1}})";
    // The group member depends on the edition, not on a usable id: "g7" is no number, so grpId is
    // sent as 0 and not left out.
    QTest::newRow("single group id that is no number")
            << QVariantMap() << QString() << UserInfo() << "g7" << QVariantMap()
            << R"({"accessToken":"qoz","channel":"PC","grpId":0,"organId":0,"param":{}})";
}

void tst_ApiService::envelope()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, token);
    QFETCH(UserInfo, myself);
    QFETCH(QString, singleGroup);
    QFETCH(QVariantMap, postHeader);
    QFETCH(QString, expected);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/probe"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200"})")));
    DataContext::setAccessToken(token);
    DataContext::setMyself(myself);
    // Null is what marks the normal edition. An empty but non-null string would switch single
    // group mode on.
    TRV::RunConfig::instance()->setSingleGroup(!singleGroup.isNull());
    KXConfiger::instance()->setSingleGroup(singleGroup);
    ApiService::instance()->getPostHeader() = postHeader;

    // The sequence holds the time in seconds, so the clock is read before and after the call and
    // the value has to lie between the two, both ends included.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ApiResponse<void *> response;
    // One attempt is allowed, so the single request expected below cannot be the result of a
    // retry.
    QVERIFY(ApiService::instance()->postForResponse(QStringLiteral("trv2/probe"), params,
                                                    QStringLiteral("result"), &response, 1, 5));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    // The map handed in now holds the envelope, and that is what was sent.
    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 1);
    // Must come before the sequence is taken out of the map, because the body that was sent still
    // contains it.
    QCOMPARE(sent.first().body, compact(params));
    // take() both reads the sequence and removes it, which leaves an envelope that can be compared
    // with fixed text.
    const QString sequence = params.take(QStringLiteral("reqSeq")).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^S\\d+$")).match(sequence).hasMatch(), qPrintable(sequence));
    QVERIFY(sequence.mid(1).toLongLong() >= before && sequence.mid(1).toLongLong() <= after);
    QCOMPARE(compact(params), expected);
}

void tst_ApiService::accountOverrideOnItsThreadOnly()
{
    // A request made for another account goes out with that account's user
    // and token; one made meanwhile on another thread keeps the signed-in
    // account's, and so does the thread's next request once the override ends.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/probe"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200"})")));
    // These are the signed-in account's values: token T1, user 3 and organisation 9. The override
    // uses different ones throughout, so a mix-up shows in the envelope.
    DataContext::setAccessToken(QStringLiteral("T1"));
    DataContext::setMyself(user(3, 9));
    // Returns the envelope the service wrote into the map, without the sequence, which changes
    // with the clock. The reply itself is of no interest here.
    const auto post = [] {
        QVariantMap params;
        ApiResponse<void *> response;
        ApiService::instance()->postForResponse(QStringLiteral("trv2/probe"), params, QStringLiteral("result"),
                                                &response, 1, 5);
        params.remove(QStringLiteral("reqSeq"));
        return compact(params);
    };
    QString asPage;
    QString signedIn;
    QString afterwards;
    std::unique_ptr<QThread> page(QThread::create([&] {
        {
            // The override lasts as long as this object, so the inner block decides where it ends.
            const ApiService::AccountOverride override(user(7, 5), QStringLiteral("page"));
            asPage = post();
            // The second thread is started and joined while the override is still alive, so its
            // request is really made during the override and not after it.
            std::unique_ptr<QThread> other(QThread::create([&] { signedIn = post(); }));
            other->start();
            other->wait();
        }
        // Same thread, but after the block: the override must leave nothing behind.
        afterwards = post();
    }));
    page->start();
    // The three strings are written on other threads and may be read only after this join. The
    // limit of 10000 ms keeps a stuck request from blocking the run for good.
    QVERIFY(page->wait(10000));
    QCOMPARE(asPage, QStringLiteral(R"({"accessToken":"page","channel":"PC","organId":5,"param":{},"userId":7})"));
    const QString own = QStringLiteral(R"({"accessToken":"T1","channel":"PC","organId":9,"param":{},"userId":3})");
    QCOMPARE(signedIn, own);
    QCOMPARE(afterwards, own);
    // The shared context still holds T1, so the override works beside it and not by changing it
    // for a while.
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("T1"));
}

void tst_ApiService::installedAccountSpeaksForRequests()
{
    // The envelope reads the installed account, not the data context; with
    // none installed a request goes out as nobody's, in the full edition.
    class FixedAccount : public IApiAccount
    {
    public:
        QString accessToken() const override { return QStringLiteral("F1"); }
        // User 4, token F1 and single group mode all differ from what init() and the lines below
        // put into the shared state, so the envelope shows which source was read.
        UserInfo myself() const override { return user(4, 2); }
        bool isSingleGroup() const override { return true; }
    };
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/probe"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200"})")));
    DataContext::setAccessToken(QStringLiteral("T1"));
    DataContext::setMyself(user(3, 9));
    KXConfiger::instance()->setSingleGroup(QStringLiteral("6"));
    // The installed account is shared by the process. The guard puts it back on every way out,
    // since a failing QCOMPARE returns early.
    IApiAccount *const installed = IApiAccount::current();
    const auto restore = qScopeGuard([installed] { IApiAccount::install(installed); });
    const auto post = [] {
        QVariantMap params;
        ApiResponse<void *> response;
        ApiService::instance()->postForResponse(QStringLiteral("trv2/probe"), params, QStringLiteral("result"),
                                                &response, 1, 5);
        params.remove(QStringLiteral("reqSeq"));
        return compact(params);
    };

    FixedAccount fixed;
    IApiAccount::install(&fixed);
    // The edition comes from the account, since RunConfig has single group off, while the group id
    // 6 still comes from KXConfiger.
    QCOMPARE(post(), QStringLiteral(R"({"accessToken":"F1","channel":"PC","grpId":6,"organId":2,"param":{},"userId":4})"));
    IApiAccount::install(nullptr);
    // The configured group 6 is still set, but without an account that asks for single group mode
    // grpId is not sent.
    QCOMPARE(post(), QStringLiteral(R"({"accessToken":"qoz","channel":"PC","organId":0,"param":{}})"));
}

void tst_ApiService::requestUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    const QString api = QStringLiteral("http://127.0.0.1:1/api/trv2");
    // A name without a slash is appended to the base as it stands.
    QTest::newRow("bare name appended") << api << "sys001" << "http://127.0.0.1:1/api/trv2/sys001";
    // When the path has a segment of its own, that segment takes the place of the base's last one:
    // /api/trv2 with trv2-self/sys010 gives /api/trv2-self/sys010.
    QTest::newRow("first segment replaces the last")
            << api << "trv2-self/sys010" << "http://127.0.0.1:1/api/trv2-self/sys010";
    QTest::newRow("other service family") << api << "bnso/msg001" << "http://127.0.0.1:1/api/bnso/msg001";
    QTest::newRow("one trailing slash and blanks dropped")
            << "  http://127.0.0.1:1/api/trv2/ " << "sys001" << "http://127.0.0.1:1/api/trv2/sys001";
    // Only scheme, host and port have to match the configured service; the path may lie outside
    // the base.
    QTest::newRow("absolute URL of the service unchanged")
            << api << "http://127.0.0.1:1/other/op" << "http://127.0.0.1:1/other/op";
    // There is no last segment to replace here, so the path goes straight after the host and the
    // host is left whole.
    QTest::newRow("base without path, path with segment")
            << "http://127.0.0.1:1" << "trv2/sys002" << "http://127.0.0.1:1/trv2/sys002";
    QTest::newRow("base without path, bare name") << "http://127.0.0.1:1" << "sys001" << "http://127.0.0.1:1/sys001";
    QTest::newRow("base of a slash only, path with segment")
            << "http://127.0.0.1:1/" << "trv2/sys002" << "http://127.0.0.1:1/trv2/sys002";
    QTest::newRow("base with trailing slash, path with segment")
            << "http://127.0.0.1:1/api/trv2/" << "trv2-self/sys010" << "http://127.0.0.1:1/api/trv2-self/sys010";
    // An empty url: refused unsent, the token stays home.
    QTest::newRow("empty base, path with segment") << QString() << "trv2/sys002" << QString();
    QTest::newRow("empty base, bare name") << QString() << "sys001" << QString();
    QTest::newRow("base without scheme") << "api.example.test/trv2" << "trv2/sys002" << QString();
    // Two leading slashes start a host name in a relative reference, so this must not be taken for
    // a path on the configured host.
    QTest::newRow("path naming another host") << api << "//attacker.example.test/x" << QString();
    QTest::newRow("path with another scheme") << api << "ftp://127.0.0.1:1/x" << QString();
}

void tst_ApiService::requestUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, url);
    setApiUrl(base);
    // Port 1 refuses at once: the response still records the address used.
    QVariantMap params;
    ApiResponse<void *> response;
    // The call fails in every row, either because the address is refused before sending or because
    // nothing answers. Only the recorded address tells the rows apart.
    QVERIFY(!ApiService::instance()->postForResponse(path, params, QStringLiteral("result"), &response, 1, 5));
    if (url.isEmpty()) {
        QVERIFY2(response.getErrorMsg().startsWith(QStringLiteral("接口请求出错,地址不属于已配置的服务")),
                 qPrintable(response.getErrorMsg()));
        // The token must not have been written into the map either, so the refusal has to come
        // before the envelope gets it.
        QVERIFY(!params.contains(QStringLiteral("accessToken")));
        return;
    }
    QCOMPARE(response.getUrl(), url);
}

void tst_ApiService::foreignOriginIsRefusedUnsent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sent");

    QTest::newRow("other host") << "http://attacker.example.test/trv2/sys001?accessToken=x" << false;
    // The same host on another port is another origin and is refused as well.
    QTest::newRow("other port") << QStringLiteral("http://127.0.0.1:%1/trv2/probe").arg(KXTestEnv::freeLoopbackPort())
                                << false;
    // The fake's port can be used here because initTestCase() runs before the data functions.
    QTest::newRow("other scheme") << QStringLiteral("https://127.0.0.1:%1/trv2/probe").arg(m_fake.port()) << false;
    // Everything before the "@" is user information, so the real host is the name after it. A
    // check that only compared the start of the text would be misled.
    QTest::newRow("user part that hides the host")
            << QStringLiteral("http://127.0.0.1:%1@attacker.example.test/trv2/probe").arg(m_fake.port()) << false;
    // Allowed because KxpUrl names this origin. Here "sent" means that the address check lets it
    // through, not that anybody answers.
    QTest::newRow("payment platform is a configured service")
            << "https://pay.example.test:8443/kxp/pay" << true;
    QTest::newRow("the API's own origin") << m_fake.url(QStringLiteral("/trv2/probe")) << true;
}

void tst_ApiService::foreignOriginIsRefusedUnsent()
{
    QFETCH(QString, path);
    QFETCH(bool, sent);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/probe"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200"})")));
    DataContext::setAccessToken(QStringLiteral("tok-Secret-9"));
    QSignalSpy announced(ApiService::instance(), &ApiService::setReturnMessage);

    QVariantMap params{{QStringLiteral("q"), 1}};
    ApiResponse<void *> response;
    ApiService::instance()->postForResponse(path, params, QStringLiteral("result"), &response, 1, 2);

    const QStringList log = m_apiLog->take();
    // Applies to both outcomes: neither a request that goes out nor a refused one may put the
    // token in the log.
    for (const QString &line : log)
        QVERIFY2(!line.contains(QLatin1String("tok-Secret-9")), qPrintable(line));
    // For an allowed address the token in the envelope is enough proof. The response is left
    // alone, since the payment host need not be reachable.
    if (sent) {
        QVERIFY(params.contains(QStringLiteral("accessToken")));
        return;
    }
    QVERIFY(!response.isSuccess());
    QVERIFY2(response.getErrorMsg().startsWith(QStringLiteral("接口请求出错,地址不属于已配置的服务")),
             qPrintable(response.getErrorMsg()));
    // A refusal gives its reason in both texts, reaches no server, emits no signal and leaves a
    // single log line.
    QCOMPARE(response.getReturnMsg(), response.getErrorMsg());
    QVERIFY(!params.contains(QStringLiteral("accessToken")));
    QVERIFY(m_fake.requests().isEmpty());
    QCOMPARE(announced.count(), 0);
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().contains(QLatin1String("refused")));
}

void tst_ApiService::transport_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("returnCode");
    QTest::addColumn<QString>("returnMsg"); // ending in ",": a prefix
    QTest::addColumn<QString>("errorMsg");  // ending in ",": a prefix
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("announced");

    // Asks the client for its own wording of code 28, so the expected text follows the client's.
    const QString timedOut = QStringLiteral("接口请求出错,%1").arg(CHttpClient::getErrorShowString(28));
    QTest::newRow("success") << KXJsonApiFake::Json << R"({"retCode":"200","retMsg":"ok","total":"12"})" << 5
                             << true << true << "200" << "ok" << "" << 1 << 1;
    QTest::newRow("numeric return code counts as text")
            << KXJsonApiFake::Json << R"({"retCode":200})" << 5 << true << true << "200" << "" << "" << 1 << 1;
    // A failure answered by the server still counts as delivered. The return message joins both
    // texts to "AB", while the error message is errMsg alone.
    QTest::newRow("failure joins the messages")
            << KXJsonApiFake::Json << R"({"retCode":500,"retMsg":"A","errMsg":"B"})" << 5
            << true << false << "500" << "AB" << "B" << 1 << 1;
    // An empty object is a delivered reply, so it is announced, but without a code it is no
    // success.
    QTest::newRow("no return code") << KXJsonApiFake::Json << "{}" << 5 << true << false << "" << "" << "" << 1 << 1;
    // The time-out wording in retMsg is replaced in the return message only; the error message
    // keeps "E".
    QTest::newRow("failure saying time-out")
            << KXJsonApiFake::Json << R"({"retCode":"504","retMsg":"网关超时","errMsg":"E"})" << 5
            << true << false << "504" << "连接服务器失败!E" << "E" << 1 << 1;
    // The whole object arrives as one quoted JSON string and has to be unwrapped before its
    // members can be read.
    QTest::newRow("quoted and escaped object")
            << KXJsonApiFake::Quoted << R"({"retCode":"200","retMsg":"ok"})" << 5
            << true << true << "200" << "ok" << "" << 1 << 1;
    // From here on the rows have no usable reply: the call returns false and no signal is emitted,
    // although the fake did receive a request.
    QTest::newRow("empty reply") << KXJsonApiFake::Empty << QString() << 5 << false << false << ""
                                 << "接口未返回任何结果" << "接口未返回任何结果" << 1 << 0;
    QTest::newRow("two quotes") << KXJsonApiFake::Json << "\"\"" << 5 << false << false << ""
                                << "接口未返回任何结果" << "接口未返回任何结果" << 1 << 0;
    // The reply must be an object. An array is valid JSON but counts as a parse failure, even with
    // a good code inside.
    QTest::newRow("array") << KXJsonApiFake::Json << R"([{"retCode":"200"}])" << 5 << false << false << ""
                           << "接口返回解析失败," << "接口返回解析失败," << 1 << 0;
    QTest::newRow("not json") << KXJsonApiFake::Text << "<html>502</html>" << 5 << false << false << ""
                              << "接口返回解析失败," << "接口返回解析失败," << 1 << 0;
    // Every attempt times out; the retry wait is shortened to nothing.
    QTest::newRow("time-out, tried the default number of times")
            << KXJsonApiFake::Hang << R"({"retCode":"200"})" << 1 << false << false << ""
            << "连接服务器失败!" << timedOut << ApiServiceBase::DefaultAttempts.load() << 0;
}

void tst_ApiService::transport()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(int, timeout);
    QFETCH(bool, delivered);
    QFETCH(bool, success);
    QFETCH(QString, returnCode);
    QFETCH(QString, returnMsg);
    QFETCH(QString, errorMsg);
    QFETCH(int, requests);
    QFETCH(int, announced);
    // The fake gets a time longer than the client's, 3 against 1 in the time-out row, so it is the
    // client that gives up first.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/probe"), behaviour, body, timeout + 2));
    // The call below passes this default on as its timeout, and cleanup() sets it back.
    ApiServiceBase::DefaultTimeout = timeout;
    QSignalSpy spy(ApiService::instance(), &ApiService::setReturnMessage);

    QVariantMap params;
    ApiResponse<QVariantMap> response;
    const bool ok = ApiService::instance()->postForResponse(
            QStringLiteral("trv2/probe"), params, QStringLiteral("result"), &response,
            ApiServiceBase::DefaultAttempts, ApiServiceBase::DefaultTimeout);

    // For an expected text that ends in a comma, the actual one must start with it and be longer,
    // so the detail has to be there without its wording being fixed.
    auto compareText = [](const QString &actual, const QString &expected) {
        if (expected.endsWith(QLatin1Char(',')))
            return actual.startsWith(expected) && actual.size() > expected.size();
        return actual == expected;
    };
    QCOMPARE(ok, delivered);
    QCOMPARE(response.isSuccess(), success);
    QCOMPARE(response.getReturnCode(), returnCode);
    QVERIFY2(compareText(response.getReturnMsg(), returnMsg), qPrintable(response.getReturnMsg()));
    QVERIFY2(compareText(response.getErrorMsg(), errorMsg), qPrintable(response.getErrorMsg()));
    // The address is recorded whether or not a reply came.
    QCOMPARE(response.getUrl(), m_fake.url(QStringLiteral("/trv2/probe")));
    QCOMPARE(m_fake.requests().size(), requests);
    QCOMPARE(spy.count(), announced);
    // The emitted header must carry the same code as the response; rows that expect no signal have
    // no entry to read.
    if (announced)
        QCOMPARE(spy.first().first().value<ApiResponseHeader>().getReturnCode(), returnCode);
    // Without a reply the count is 0, not the -1 of a reply that lacks a total.
    if (!delivered)
        QCOMPARE(response.getRecordsCount(), 0);
}

void tst_ApiService::refusedConnectionIsRetried()
{
    // Nothing listens on a free port, so each attempt is refused and does not have to wait for a
    // time-out.
    setApiUrl(QStringLiteral("http://127.0.0.1:%1/trv2").arg(KXTestEnv::freeLoopbackPort()));
    QVariantMap params;
    ApiResponse<AppMenuRoot> response;
    ApiService::instance()->postForResponse(QStringLiteral("trv2/sys108"), params, QStringLiteral("result"),
                                            &response, ApiServiceBase::DefaultAttempts,
                                            ApiServiceBase::DefaultTimeout);

    QVERIFY(!response.isSuccess());
    QCOMPARE(response.getErrorMsg(), QStringLiteral("接口请求出错,连接服务器失败"));
    // The two texts differ on purpose: the error message names the failed connection, and the
    // return message is a general hint about the network.
    QCOMPARE(response.getReturnMsg(), QStringLiteral("网络异常，请检查网络!"));
    // One line is logged for each attempt, the last included, so the count equals the number of
    // attempts and not one less.
    QCOMPARE(m_apiLog->take().filter(QStringLiteral("retry URL")).size(), ApiServiceBase::DefaultAttempts);
}

void tst_ApiService::wrongKindOfBodyFailsTheResponse_data()
{
    // Each text is pasted unchanged into the reply's JSON, which is why the text row brings its
    // own quotes.
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("onPoolThread");

    QTest::newRow("text") << R"("text")" << false;
    QTest::newRow("number") << "5" << false;
    QTest::newRow("list") << "[1,2]" << false;
    QTest::newRow("flag") << "true" << false;
    // The conversion failure must end up in the response in the same way when the call runs on a
    // worker thread.
    QTest::newRow("flag, on a pool thread") << "true" << true;
    QTest::newRow("list, on a pool thread") << "[1,2]" << true;
}

void tst_ApiService::wrongKindOfBodyFailsTheResponse()
{
    QFETCH(QString, result);
    QFETCH(bool, onPoolThread);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sys108"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200","result":%1})").arg(result)));

    ApiResponse<AppMenuRoot> response;
    // Takes the response by reference, which works on the pool thread because waitForFinished()
    // blocks until the call is over.
    auto call = [&response] {
        QVariantMap params;
        ApiService::instance()->postForResponse(QStringLiteral("trv2/sys108"), params, QStringLiteral("result"),
                                                &response, 1, 5);
    };
    if (onPoolThread)
        QtConcurrent::run(QThreadPool::globalInstance(), call).waitForFinished();
    else
        call();

    QVERIFY(!response.isSuccess());
    // The server's code stays 200 although the response has failed, so a caller has to ask
    // isSuccess() and not compare the code.
    QCOMPARE(response.getReturnCode(), QStringLiteral("200"));
    QVERIFY2(response.getErrorMsg().contains(QStringLiteral("转换")), qPrintable(response.getErrorMsg()));
    QCOMPARE(response.getReturnMsg(), response.getErrorMsg());
    // The body keeps its default state and is not partly filled.
    QVERIFY(response.getBody().pcLeft.isEmpty());
}

void tst_ApiService::credentialsAreMaskedInTextsAndLog()
{
    // The order matters, because the reply and requests below pick their values by index. The
    // values are distinctive, so a match in a text can only be a leak.
    const QStringList secrets{QStringLiteral("tok-Secret-1"), QStringLiteral("pw-Secret-2"),
                              QStringLiteral("vc-Secret-3"), QStringLiteral("key-Secret-4"),
                              QStringLiteral("6222020200112233445"), QStringLiteral("ICBC-Secret-5")};
    // The four arguments are replaced in one pass: %1 is the token, %2 the key, %3 the card number
    // and %4 the bank code. Nested objects are included, so masking has to reach below the top
    // level.
    QVERIFY(m_fake.setRoute(
            QStringLiteral("/trv2/oum102"), KXJsonApiFake::Json,
            QStringLiteral(R"({"retCode":"200","result":{"accessToken":"%1","imToken":"%1",)"
                           R"("oss":{"accessKeyId":"%2","accessKeySecret":"%2"},)"
                           R"("account":{"accountNo":"%3","bankcode":"%4","cardNo":"%3"}}})")
                    .arg(secrets[0], secrets[3], secrets[4], secrets[5])));
    // Puts the first value into the outgoing envelopes too, so that it occurs in requests as well
    // as in the reply.
    DataContext::setAccessToken(secrets[0]);

    QVariantMap login{{QStringLiteral("bindPhone"), QStringLiteral("13800138000")},
                      {QStringLiteral("verId"), QStringLiteral("vid")},
                      {QStringLiteral("vcode"), secrets[2]}};
    ApiResponse<LoginRespBody> response;
    ApiService::instance()->postForResponse(QStringLiteral("trv2/oum102"), login, QStringLiteral("result"),
                                            &response, 1, 5);
    // A second request brings in the password. No route is set for it, since only the texts it
    // leaves behind are examined.
    QVariantMap password{{QStringLiteral("passWord"), secrets[1]}, {QStringLiteral("vcode"), secrets[2]}};
    ApiResponse<void *> change;
    ApiService::instance()->postForResponse(QStringLiteral("oum104"), password, QStringLiteral("result"),
                                            &change, 1, 5);

    QVERIFY(response.isSuccess());
    // Masking must not touch the data itself: the body holds the real token, and the request below
    // carries the real code.
    QCOMPARE(response.getBody().accessToken, secrets[0]);
    QVERIFY(m_fake.requests().first().body.contains(secrets[2]));
    QStringList texts = m_apiLog->take();
    // Without this check an empty capture would pass the search below.
    QVERIFY(texts.size() >= 2);
    texts << response.getPost() << response.getResp() << change.getPost() << change.getResp();
    // qAsConst keeps the loop from detaching the list. Every text is searched for every value,
    // whichever request it came from.
    for (const QString &text : qAsConst(texts)) {
        for (const QString &secret : secrets)
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }
}

// Starts the test without a GUI; the moc include below is needed for the Q_OBJECT class defined in
// this source file.
QTEST_GUILESS_MAIN(tst_ApiService)
#include "tst_ApiService.moc"
