/*
 * Drives one tev-server process over loopback HTTP and compares status, headers and body with what
 * a table row or a fixed text expects. initTestCase() starts the back-ends first, because their
 * ports go into the server's flags, then fills the static folder, picks a port and launches the
 * server. The tests send their requests to m_port through get() or straight through
 * KXTevServerProcess, so they share the server, its cache and its log. The cache tests therefore
 * write under keys of their own, and the log test waits for a path that no other test requests.
 */
#include "tests/fixtures/KXProxyBackendFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// Routes, redirects, static files, the Host check, the cache contract and the
// request log of a running tev-server with four echo back-ends.
class tst_TevServer : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs initTestCase() first, cleanupTestCase() last and the other slots between them in
    // the order declared here. A slot ending in _data fills the table for the slot of the same
    // name without that ending, which then runs once per row.
    void initTestCase();
    void cleanupTestCase();
    void routes_data();
    void routes();
    void proxyMethods_data();
    void proxyMethods();
    void traversalRefused_data();
    void traversalRefused();
    void hostHeader_data();
    void hostHeader();
    void cacheDurations_data();
    void cacheDurations();
    void cacheContract();
    void cacheMultipartForm();
    void requestLogLeavesOutQuery();
    void bodyLimit();
    void headerFieldLimit_data();
    void headerFieldLimit();

private:
    // Redirects are not followed: a 301 or 307 comes back as the reply, which routes() depends on.
    KXTevServerProcess::Reply get(const QByteArray &target, const QByteArray &method = "GET",
                                  const KXTevServerProcess::Headers &headers = {}, const QByteArray &body = {});
    QJsonObject cacheGet(const QByteArray &key);
    QJsonObject cacheSet(const QByteArray &form);

    // Null until the back-ends have started. cleanupTestCase() has to test it, since QtTest calls
    // that slot even when the set-up has failed.
    std::unique_ptr<KXTevServerProcess> m_server;
    // In the order of names in initTestCase(): index 0 is tev, 1 gor, 2 lun, 3 dak.
    KXProxyBackendFake m_backends[4];
    // 0 until initTestCase() picks a port. hostHeader_data() can read it because QtTest calls a
    // _data slot just before its test, after the set-up.
    quint16 m_port = 0;
};

void tst_TevServer::initTestCase()
{
    const char *names[] = {"tev", "gor", "lun", "dak"};
    QStringList arguments;
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(m_backends[i].start(QString::fromLatin1(names[i])), qPrintable(m_backends[i].errorString()));
        arguments << QStringLiteral("-%1proxy=http://127.0.0.1:%2").arg(QString::fromLatin1(names[i])).arg(m_backends[i].port());
    }
    m_server = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    const QString root = m_server->staticDir();
    // sub gets an index.html and is answered with that page; list gets none, so a request for it
    // shows a listing with the folder inner and the file b.txt.
    QDir(root).mkpath(QStringLiteral("sub"));
    QDir(root).mkpath(QStringLiteral("list/inner"));
    // A failing QVERIFY returns from the lambda, not from initTestCase(), but QtTest still records
    // the failure and then skips the tests.
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write(root + QStringLiteral("/a.txt"), "hello");
    write(root + QStringLiteral("/page.html"), "<p>page</p>");
    write(root + QStringLiteral("/sub/index.html"), "<p>index</p>");
    write(root + QStringLiteral("/list/b.txt"), "b");
    // Lies outside the static root. Its text is the marker that traversalRefused() looks for in
    // replies, so no served file may contain it.
    write(m_server->dir() + QStringLiteral("/secret.txt"), "TOPSECRET");
    QVERIFY(QFile::link(m_server->dir() + QStringLiteral("/secret.txt"), root + QStringLiteral("/link.txt")));
    QVERIFY(QFile::link(m_server->dir(), root + QStringLiteral("/linkdir")));
    // A relative target is resolved from the folder of the link, so this one and the absolute link
    // below both end at a.txt inside the root. They must be served, unlike the two links above
    // that lead out of it.
    QVERIFY(QFile::link(QStringLiteral("a.txt"), root + QStringLiteral("/relative-link.txt")));
    QVERIFY(QFile::link(root + QStringLiteral("/a.txt"), root + QStringLiteral("/absolute-link.txt")));
    // 307200 times x plus a 10-byte tail. Finding the tail in the reply shows that the file
    // arrived to its end and was not cut after a first block.
    write(root + QStringLiteral("/big.bin"), QByteArray(300 * 1024, 'x') + "END-OF-BIG");

    m_port = KXTestEnv::freeLoopbackPort();
    // The server watches the process named by -pid and -pfile and ends when they do not match.
    // Naming this test keeps it running for as long as the tests do.
    arguments << QStringLiteral("-port=%1").arg(m_port) << QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid())
              << QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(m_server->start(arguments, {}, m_port));
}

void tst_TevServer::cleanupTestCase()
{
    // The server goes first, so that it never runs on with its back-ends already stopped.
    if (m_server) {
        m_server->interrupt();
        QVERIFY(m_server->waitFinished());
    }
    for (auto &backend : m_backends)
        backend.stop();
}

KXTevServerProcess::Reply tst_TevServer::get(const QByteArray &target, const QByteArray &method,
                                             const KXTevServerProcess::Headers &headers, const QByteArray &body)
{
    return KXTevServerProcess::request(m_port, method, target, headers, body);
}

void tst_TevServer::routes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected"); // Location of a redirect, else a part of the body

    QTest::newRow("static file") << QByteArray("GET") << QByteArray("/static/a.txt") << 200 << QByteArray("hello");
    QTest::newRow("static head") << QByteArray("HEAD") << QByteArray("/static/a.txt") << 200 << QByteArray();
    QTest::newRow("static html") << QByteArray("GET") << QByteArray("/static/page.html") << 200 << QByteArray("<p>page</p>");
    // The static route answers GET and HEAD; a POST gets the same 404 as an unknown path, not a
    // 405.
    QTest::newRow("static post") << QByteArray("POST") << QByteArray("/static/a.txt") << 404 << QByteArray("404 page not found");
    QTest::newRow("static relative link inside") << QByteArray("GET") << QByteArray("/static/relative-link.txt") << 200 << QByteArray("hello");
    QTest::newRow("static absolute link inside") << QByteArray("GET") << QByteArray("/static/absolute-link.txt") << 200 << QByteArray("hello");
    // The body check is a search, so the three x before the tail also prove that the tail follows
    // the filler directly.
    QTest::newRow("static large file") << QByteArray("GET") << QByteArray("/static/big.bin") << 200 << QByteArray("xxxEND-OF-BIG");
    QTest::newRow("static missing") << QByteArray("GET") << QByteArray("/static/none.txt") << 404 << QByteArray("404 page not found");
    QTest::newRow("static index") << QByteArray("GET") << QByteArray("/static/sub/") << 200 << QByteArray("<p>index</p>");
    // The same listing is fetched by two rows, because a row holds one expected text: here the
    // folder with its slash, next the file without one.
    QTest::newRow("static listing") << QByteArray("GET") << QByteArray("/static/list/") << 200 << QByteArray("<a href=\"inner/\">inner/</a>");
    QTest::newRow("static listing file") << QByteArray("GET") << QByteArray("/static/list/") << 200 << QByteArray("<a href=\"b.txt\">b.txt</a>");
    QTest::newRow("folder without slash") << QByteArray("GET") << QByteArray("/static/sub") << 301 << QByteArray("/static/sub/");
    QTest::newRow("static root") << QByteArray("GET") << QByteArray("/static") << 301 << QByteArray("/static/");
    QTest::newRow("case folded") << QByteArray("GET") << QByteArray("/STATIC/a.txt") << 301 << QByteArray("/static/a.txt");
    // A path is cleaned by a redirect and not served under its odd spelling: /x/.. cancels out,
    // and the query has to survive into Location.
    QTest::newRow("dot segments") << QByteArray("GET") << QByteArray("/x/../cache/get?key=k") << 301 << QByteArray("/cache/get?key=k");
    QTest::newRow("doubled slash") << QByteArray("GET") << QByteArray("//cache//get") << 301 << QByteArray("/cache/get");
    QTest::newRow("trailing slash") << QByteArray("GET") << QByteArray("/cache/get/") << 301 << QByteArray("/cache/get");
    // GET is redirected with 301, but POST and PUT with 307, which obliges the client to repeat
    // the same method and body. After a 301 many clients would turn a POST into a GET.
    QTest::newRow("trailing slash post") << QByteArray("POST") << QByteArray("/cache/set/") << 307 << QByteArray("/cache/set");
    QTest::newRow("prefix without slash") << QByteArray("GET") << QByteArray("/v1") << 301 << QByteArray("/v1/");
    QTest::newRow("prefix case folded") << QByteArray("PUT") << QByteArray("/GORV1/a") << 307 << QByteArray("/gorv1/a");
    QTest::newRow("cache set by get") << QByteArray("GET") << QByteArray("/cache/set") << 404 << QByteArray("404 page not found");
    QTest::newRow("cache get by post") << QByteArray("POST") << QByteArray("/cache/get") << 404 << QByteArray();
    QTest::newRow("cache get by head") << QByteArray("HEAD") << QByteArray("/cache/get") << 404 << QByteArray();
    QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/nothing") << 404 << QByteArray("404 page not found");
    QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 404 << QByteArray();
    // /v1/ is proxied for the nine methods listed in proxyMethods_data(); another method is not
    // passed on but answered with 404.
    QTest::newRow("unknown method") << QByteArray("BREW") << QByteArray("/v1/a") << 404 << QByteArray();
}

void tst_TevServer::routes()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);

    const auto reply = get(target, method);
    QCOMPARE(reply.status, status);
    // For a redirect the whole Location must match. Otherwise expected is searched for in the
    // body, and an empty array is found in any body, so rows without a text check just the status.
    if (status == 301 || status == 307)
        QCOMPARE(reply.headers.value("location"), expected);
    else
        QVERIFY2(reply.body.contains(expected), reply.body.constData());
    if (method == "HEAD")
        QVERIFY(reply.body.isEmpty());
}

void tst_TevServer::proxyMethods_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("backend");

    const char *methods[] = {"GET", "POST", "PUT", "PATCH", "HEAD", "OPTIONS", "DELETE", "CONNECT", "TRACE"};
    const char *prefixes[][2] = {{"/v1", "tev"}, {"/gorv1", "gor"}, {"/lunv1", "lun"}, {"/dakv1", "dak"}};
    // Four prefixes by nine methods make 36 rows, named like "PUT /gorv1".
    for (const auto &prefix : prefixes) {
        for (const char *method : methods) {
            QTest::addRow("%s %s", method, prefix[0])
                << QByteArray(method) << QByteArray(prefix[0]) << QString::fromLatin1(prefix[1]);
        }
    }
}

void tst_TevServer::proxyMethods()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, prefix);
    QFETCH(QString, backend);

    const auto reply = get(prefix + "/a/b?x=1", method, {}, method == "POST" ? QByteArray("k=v") : QByteArray());
    QCOMPARE(reply.status, 200);
    // A HEAD reply has no body to parse as an echo. Its Content-Length must still be the non-zero
    // one of the back-end and not be replaced by the 0 bytes that were sent.
    if (method == "HEAD") {
        QVERIFY(reply.body.isEmpty());
        QVERIFY(reply.headers.value("content-length").toInt() > 0);
        return;
    }
    const QJsonObject echo = QJsonDocument::fromJson(reply.body).object();
    QCOMPARE(echo.value("backend").toString(), backend);
    QCOMPARE(echo.value("method").toString(), QString::fromLatin1(method));
    // The back-end sees the full target: the prefix is not cut off and the query stays, as in
    // /gorv1/a/b?x=1.
    QCOMPARE(echo.value("target").toString(), QString::fromLatin1(prefix + "/a/b?x=1"));
    if (method == "POST")
        QCOMPARE(echo.value("body").toString(), QStringLiteral("k=v"));
}

void tst_TevServer::traversalRefused_data()
{
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("dot dot") << QByteArray("/static/../secret.txt");
    QTest::newRow("dot dot below a folder") << QByteArray("/static/sub/../../secret.txt");
    QTest::newRow("encoded dots") << QByteArray("/static/%2e%2e/secret.txt");
    QTest::newRow("encoded dots upper case") << QByteArray("/static/%2E%2E/secret.txt");
    QTest::newRow("encoded slash") << QByteArray("/static/..%2fsecret.txt");
    QTest::newRow("encoded slash upper case") << QByteArray("/static/..%2Fsecret.txt");
    QTest::newRow("all encoded") << QByteArray("/static/%2e%2e%2fsecret.txt");
    QTest::newRow("backslash") << QByteArray("/static/..\\secret.txt");
    QTest::newRow("encoded backslash") << QByteArray("/static/..%5csecret.txt");
    // Decoded once this is %2e%2e, an ordinary name that does not exist. A second decoding would
    // turn it into "..".
    QTest::newRow("double encoded") << QByteArray("/static/%252e%252e/secret.txt");
    QTest::newRow("encoded nul") << QByteArray("/static/a.txt%00/../../secret.txt");
    // No dots in the next three rows: the path stays below the root as text and leaves it through
    // a link, so comparing path strings alone would not catch them.
    QTest::newRow("link to a file outside") << QByteArray("/static/link.txt");
    QTest::newRow("link to a folder outside") << QByteArray("/static/linkdir/secret.txt");
    QTest::newRow("listing through a link") << QByteArray("/static/linkdir/");
    QTest::newRow("absolute path") << QByteArray("/static//etc/passwd");
    QTest::newRow("dots after a file") << QByteArray("/static/a.txt/../../secret.txt");
}

void tst_TevServer::traversalRefused()
{
    QFETCH(QByteArray, target);
    const auto reply = get(target);
    // A 301 to the cleaned path, which routes() accepts for /x/../cache/get, fails here: below
    // /static/ such a target has to be refused outright.
    QVERIFY2(reply.status == 400 || reply.status == 404, QByteArray::number(reply.status).constData());
    QVERIFY(!reply.body.contains("TOPSECRET"));
    // Meant for the /etc/passwd row, as that file has an entry starting with "root:".
    QVERIFY(!reply.body.contains("root:"));
}

void tst_TevServer::hostHeader_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");

    // The port is part of the check: a loopback name passes when it comes with the port the server
    // listens on. "localhost" alone means port 80 in HTTP and is refused like localhost:1.
    const QByteArray port = QByteArray::number(m_port);
    QTest::newRow("localhost") << "localhost:" + port << 200;
    QTest::newRow("upper case") << "LOCALHOST:" + port << 200;
    QTest::newRow("ipv4 loopback") << "127.0.0.1:" + port << 200;
    QTest::newRow("ipv6 loopback") << "[::1]:" + port << 200;
    QTest::newRow("rebound name") << "evil.example:" + port << 403;
    QTest::newRow("no port") << QByteArray("localhost") << 403;
    QTest::newRow("other port") << QByteArray("localhost:1") << 403;
    QTest::newRow("missing") << QByteArray("") << 403;
}

void tst_TevServer::hostHeader()
{
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    // One static and one proxied target, to show that the check covers both kinds of route.
    QCOMPARE(KXTevServerProcess::request(m_port, "GET", "/static/a.txt", {}, {}, host).status, status);
    QCOMPARE(KXTevServerProcess::request(m_port, "GET", "/v1/x", {}, {}, host).status, status);
}

// The form is sent as given, so the caller has to percent-encode it. A reply that is not a JSON
// object comes back as an empty one, whose "status" reads as 0 and not as the 1 of a stored value.
QJsonObject tst_TevServer::cacheSet(const QByteArray &form)
{
    const auto reply = get("/cache/set", "POST", {{"Content-Type", "application/x-www-form-urlencoded"}}, form);
    return QJsonDocument::fromJson(reply.body).object();
}

// The key goes into the URL unescaped and must consist of characters allowed there. A wrong status
// or content type gives an empty object; cacheDurations() reads "status" with the default -1 to
// tell that from a real 0, the answer for an absent key.
QJsonObject tst_TevServer::cacheGet(const QByteArray &key)
{
    const auto reply = get("/cache/get?key=" + key);
    if (reply.status != 200 || reply.headers.value("content-type") != "application/json; charset=utf-8")
        return {};
    return QJsonDocument::fromJson(reply.body).object();
}

void tst_TevServer::cacheDurations_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<bool>("expires"); // within a few seconds

    QTest::newRow("empty: default lifetime") << QByteArray("") << false;
    QTest::newRow("zero: default lifetime") << QByteArray("0") << false;
    // A number without a unit is no duration. It does not mean 60 seconds, and the write still
    // succeeds.
    QTest::newRow("bare number: default lifetime") << QByteArray("60") << false;
    QTest::newRow("word: default lifetime") << QByteArray("later") << false;
    QTest::newRow("negative: never") << QByteArray("-1s") << false;
    QTest::newRow("hours") << QByteArray("1.5h") << false;
    QTest::newRow("compound") << QByteArray("2h45m") << false;
    QTest::newRow("short") << QByteArray("300ms") << true;
    // The parts are added up: 0.2 s and 100 ms make 300 ms, the same as the row above.
    QTest::newRow("short compound") << QByteArray("0.2s100ms") << true;
    // 2562047 hours are 9223369200000000000 ns, just below the largest signed 64-bit number,
    // 9223372036854775807. Adding the present time in nanoseconds would overflow it, and a
    // wrapped, negative expiry would make the entry vanish at once.
    QTest::newRow("beyond the clock: never") << QByteArray("2562047h") << false;
}

void tst_TevServer::cacheDurations()
{
    QFETCH(QByteArray, time);
    QFETCH(bool, expires);

    // Row names contain spaces and colons, so their hex form is used: "hours" becomes
    // d_686f757273. Each row gets its own key and cannot read what another has stored.
    const QByteArray key = "d_" + QByteArray(QTest::currentDataTag()).toHex();
    QCOMPARE(cacheSet("key=" + key + "&value=v&time=" + time).value("status").toInt(), 1);
    // Rows that do not expire soon are read once, right after the write: the value must not be
    // gone already. How long the default lifetime is stays untested.
    if (!expires) {
        QCOMPARE(cacheGet(key).value("data").toString(), QStringLiteral("v"));
        return;
    }
    // Reading after the expiry gives "status" 0 whether the sweep has run or not.
    QTRY_COMPARE_WITH_TIMEOUT(cacheGet(key).value("status").toInt(-1), 0, 5000);
}

void tst_TevServer::cacheContract()
{
    // The number comes back as the string "42". The bytes are compared too, which fixes the order
    // of the fields and the absence of spaces.
    QCOMPARE(cacheSet("key=n&value=42"), QJsonObject({{"status", 1}}));
    QCOMPARE(get("/cache/get?key=n").body, QByteArray("{\"data\":\"42\",\"status\":1}"));

    cacheSet("key=r&value=first&time=1s");
    cacheSet("key=r&value=second&time=-1s");
    QCOMPARE(cacheGet("r").value("data").toString(), QStringLiteral("second"));

    // An absent key is a normal JSON answer with "status" 0 and a message, which says that the key
    // does not exist, with the key set into the text. Without a key parameter the same message has
    // nothing in that place.
    QCOMPARE(get("/cache/get?key=never").body,
             QByteArray("{\"msg\":\"该key:never不存在\",\"status\":0}"));
    QCOMPARE(get("/cache/get").body, QByteArray("{\"msg\":\"该key:不存在\",\"status\":0}"));

    // The first of a repeated field counts; the query of a write is not read.
    get("/cache/set?key=fromquery", "POST", {{"Content-Type", "application/x-www-form-urlencoded"}},
        "key=f&key=g&value=%3Cb%3E+%22x%22");
    QCOMPARE(get("/cache/get?key=f").body, QByteArray("{\"data\":\"\\u003cb\\u003e \\\"x\\\"\",\"status\":1}"));
    QCOMPARE(cacheGet("g").value("status").toInt(), 0);
    QCOMPARE(cacheGet("fromquery").value("status").toInt(), 0);
}

void tst_TevServer::cacheMultipartForm()
{
    // The line break before a boundary belongs to the boundary, the one between line1 and line2 to
    // the value. The value must therefore come back with its inner CRLF and without one at its
    // end.
    const QByteArray body = "--XyZ\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nmp\r\n"
                            "--XyZ\r\nContent-Disposition: form-data; name=\"value\"\r\n\r\nline1\r\nline2\r\n"
                            "--XyZ\r\nContent-Disposition: form-data; name=\"time\"\r\n\r\n1h\r\n--XyZ--\r\n";
    const auto reply = get("/cache/set", "POST", {{"Content-Type", "multipart/form-data; boundary=XyZ"}}, body);
    QCOMPARE(reply.body, QByteArray("{\"status\":1}"));
    QCOMPARE(cacheGet("mp").value("data").toString(), QStringLiteral("line1\r\nline2"));
}

void tst_TevServer::requestLogLeavesOutQuery()
{
    get("/static/a.txt?token=SECRET123");
    get("/v1/logged?access_token=SECRET456");
    // The log comes from another process and can lag behind the reply, so this waits for the later
    // of the two requests before the text is searched.
    QTRY_VERIFY(m_server->standardOutput().contains(QStringLiteral("\"/v1/logged\"")));
    const QString log = m_server->standardOutput();
    QVERIFY(log.contains(QStringLiteral("\"/static/a.txt\"")));
    QVERIFY(!log.contains(QStringLiteral("SECRET")));
    QVERIFY(!m_server->standardError().contains(QStringLiteral("SECRET")));
    // The columns: time, status, milliseconds in twelve places, client, method.
    const QRegularExpression line(QStringLiteral(
        R"(^\[TEV\] \d{4}/\d\d/\d\d - \d\d:\d\d:\d\d \| 200 \| [ \d]{7}\d\.\d{3}ms \|       127\.0\.0\.1 \| GET     "/v1/logged"$)"),
        QRegularExpression::MultilineOption);
    // MultilineOption lets ^ and $ match at each line of the log. The time is 7 places of blanks
    // or digits, a digit, a point and 3 digits, 12 in all; the client is set right in 15 places,
    // and the method is filled up to 7.
    QVERIFY2(line.match(log).hasMatch(), qPrintable(log));
}

void tst_TevServer::bodyLimit()
{
    // Announces 40000000 bytes and sends none, so the 413 has to follow from the header alone; a
    // server waiting for the body would not answer.
    const QByteArray announced = "POST /v1/upload HTTP/1.1\r\nHost: localhost:" + QByteArray::number(m_port)
        + "\r\nContent-Length: 40000000\r\n\r\n";
    QCOMPARE(KXTevServerProcess::exchange(m_port, announced).status, 413);

    const QByteArray chunk(1024 * 1024, 'x');
    // No length is announced here, so the server has to count while it reads. 34 chunks of hex
    // 100000, or 1048576 bytes, make 35651584 bytes.
    QByteArray chunked = "POST /v1/upload HTTP/1.1\r\nHost: localhost:" + QByteArray::number(m_port)
        + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 34; ++i)
        chunked += "100000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    QCOMPARE(KXTevServerProcess::exchange(m_port, chunked).status, 413);

    // One mebibyte still passes, which also shows that the server goes on serving after the two
    // refusals.
    QCOMPARE(get("/v1/upload", "POST", {}, QByteArray(1024 * 1024, 'y')).status, 200);
}

void tst_TevServer::headerFieldLimit_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("valueBytes");
    QTest::addColumn<int>("status");

    // These two rows pin the border to one byte: with the name X-Long, 65533 bytes of value pass
    // and 65534 do not.
    QTest::newRow("value at the field limit") << QByteArray("X-Long") << 65533 << 200;
    QTest::newRow("value past the field limit") << QByteArray("X-Long") << 65534 << 431;
    QTest::newRow("value of a mebibyte") << QByteArray("X-Long") << 1024 * 1024 << 431;
    // The value is one byte long, so the name must be limited as well.
    QTest::newRow("name past the field limit") << QByteArray(70000, 'n') << 1 << 431;
}

void tst_TevServer::headerFieldLimit()
{
    QFETCH(QByteArray, name);
    QFETCH(int, valueBytes);
    QFETCH(int, status);

    QCOMPARE(get("/static/a.txt", "GET", {{name, QByteArray(valueBytes, 'v')}}).status, status);
    // What the back-end makes of a field it is handed is up to the back-end.
    if (status != 200)
        QCOMPARE(get("/v1/x", "GET", {{name, QByteArray(valueBytes, 'v')}}).status, status);
    // A refused field must not harm the server: a plain request after it gets the usual answer.
    const auto next = get("/static/a.txt");
    QCOMPARE(next.status, 200);
    QCOMPARE(next.body, QByteArray("hello"));
    QVERIFY2(!m_server->standardError().contains(QStringLiteral("panic")), qPrintable(m_server->standardError()));
}

// Creates a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(tst_TevServer)
#include "tst_TevServer.moc"
