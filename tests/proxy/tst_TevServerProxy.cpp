/*
 * Runs the tev-server program against fake back-ends and checks what its reverse proxies pass on,
 * in both directions. One server process, started in initTestCase with an address for each proxy,
 * is shared by the tests that go through request(); tests that need other addresses start a server
 * of their own on a free port and stop it again. A fake back-end answers with JSON telling what it
 * received, which echo() parses, and X-Fake-* request headers steer how it answers. Where exact
 * bytes or their timing matter, the tests use a raw socket, and PiecewiseBackend plays the
 * back-end.
 */
#include "tests/fixtures/KXProxyBackendFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"

#include <QtTest>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// The reverse proxies of tev-server: request rewriting, hop-by-hop headers,
// forwarded-for, failures, connection reuse, environment proxies and https.
class tst_TevServerProxy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rewritesHostAndKeepsPath();
    void portExampleDropsBasePath();
    void hopByHopHeadersDropped();
    void forwardedForAppended();
    void backendStatusAndBodyCopied();
    void badAddressAnswers500OthersWork();
    void backendDownAnswers502();
    void backendClosingAnswers502();
    void idleConnectionsReused();
    void keepAliveRequestsInTurn();
    void environmentProxyIgnored();
    void httpsVerified();
    void httpsRefused_data();
    void httpsRefused();
    void largeAnswerStreamed_data();
    void largeAnswerStreamed();
    void answerInPieces_data();
    void answerInPieces();

private:
    // The back-end's JSON answer as an object. A body that is not a JSON object gives an empty
    // one, so that later comparisons fail instead of crashing.
    static QJsonObject echo(const KXTevServerProcess::Reply &reply);
    static bool dechunk(const QByteArray &raw, QByteArray *body);
    static KXTevServerProcess::Reply readReply(QTcpSocket &socket, QByteArray *pending);
    // Asks the shared server on m_port and sends no body. Tests with a body or a server of their
    // own call KXTevServerProcess::request directly.
    KXTevServerProcess::Reply request(const QByteArray &target, const KXTevServerProcess::Headers &headers = {},
                                      const QByteArray &method = "GET");

    // Created in initTestCase only after the back-ends have started, so it is still null if one of
    // those failed.
    std::unique_ptr<KXTevServerProcess> m_server;
    KXProxyBackendFake m_tev;
    KXProxyBackendFake m_gor;
    // Started with TLS on; its certificate is valid for "localhost" only, so the server must be
    // given that name and not 127.0.0.1.
    KXProxyBackendFake m_dakTls;
    KXProxyBackendFake m_trap; // stands for a proxy named by the environment
    quint16 m_port = 0;
};

void tst_TevServerProxy::initTestCase()
{
    // The back-ends must listen before the server is started, because their ports become part of
    // its arguments.
    QVERIFY(m_tev.start(QStringLiteral("tev")));
    QVERIFY(m_gor.start(QStringLiteral("gor")));
    QVERIFY(m_dakTls.start(QStringLiteral("dak"), true));
    QVERIFY(m_trap.start(QStringLiteral("trap")));

    m_server = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    m_port = KXTestEnv::freeLoopbackPort();
    QProcessEnvironment env;
    const QString trap = QStringLiteral("http://127.0.0.1:%1").arg(m_trap.port());
    // The trap is a back-end that really listens: a request sent through one of these variables
    // would arrive there and be counted, which environmentProxyIgnored checks.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.insert(QString::fromLatin1(name), trap);
    // Makes the server accept the issuer of the fake's certificate. Without it the https back-end
    // is refused, as the "untrusted issuer" row of httpsRefused shows.
    env.insert(QStringLiteral("SSL_CERT_FILE"), KXProxyBackendFake::caFile());
    // Each address sets up a case. The gor address has a path and a query that must not show up in
    // forwarded requests, the lun address lacks its closing bracket so that it cannot be parsed,
    // and the dak address uses the name in the certificate. The last two arguments pass the
    // process id and the executable's file name of this test.
    const QStringList arguments{
        QStringLiteral("-port=%1").arg(m_port),
        QStringLiteral("-tevproxy=http://127.0.0.1:%1").arg(m_tev.port()),
        QStringLiteral("-gorproxy=http://127.0.0.1:%1/base/ignored?q=1").arg(m_gor.port()),
        QStringLiteral("-lunproxy=http://[::1"),
        QStringLiteral("-dakproxy=https://localhost:%1").arg(m_dakTls.port()),
        QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
        QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())};
    QVERIFY(m_server->start(arguments, env, m_port));
}

void tst_TevServerProxy::cleanupTestCase()
{
    if (m_server) {
        m_server->interrupt();
        QVERIFY(m_server->waitFinished());
    }
}

QJsonObject tst_TevServerProxy::echo(const KXTevServerProcess::Reply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

KXTevServerProcess::Reply tst_TevServerProxy::request(const QByteArray &target,
                                                      const KXTevServerProcess::Headers &headers,
                                                      const QByteArray &method)
{
    return KXTevServerProcess::request(m_port, method, target, headers);
}

// The target must arrive byte for byte: %20 and %2F stay encoded, and "/base/ignored?q=1" from the
// gor address is not put in front. Only the Host header changes, to the address of the back-end.
void tst_TevServerProxy::rewritesHostAndKeepsPath()
{
    const auto reply = request("/gorv1/a/b%20c?x=1&y=%2F");
    QCOMPARE(reply.status, 200);
    const QJsonObject e = echo(reply);
    QCOMPARE(e.value("backend").toString(), QStringLiteral("gor"));
    QCOMPARE(e.value("target").toString(), QStringLiteral("/gorv1/a/b%20c?x=1&y=%2F"));
    QCOMPARE(e.value("headers").toObject().value("Host").toString(),
             QStringLiteral("127.0.0.1:%1").arg(m_gor.port()));
}

void tst_TevServerProxy::portExampleDropsBasePath()
{
    KXProxyBackendFake backend81;
    // Ports below 1024 commonly need privileges, so a failed bind skips the test instead of
    // failing it.
    if (!backend81.start(QStringLiteral("port81"), false, 81))
        QSKIP("port 81 cannot be bound here (needs privileges or is taken)");
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port), QStringLiteral("-gorproxy=http://localhost:81/base"),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                         {}, port));
    const auto reply = KXTevServerProcess::request(port, "GET", "/gorv1/a/b?x=1");
    QCOMPARE(reply.status, 200);
    const QJsonObject e = echo(reply);
    QCOMPARE(e.value("backend").toString(), QStringLiteral("port81"));
    QCOMPARE(e.value("target").toString(), QStringLiteral("/gorv1/a/b?x=1"));
    QCOMPARE(e.value("headers").toObject().value("Host").toString(), QStringLiteral("localhost:81"));
    server.interrupt();
    QVERIFY(server.waitFinished());
}

void tst_TevServerProxy::hopByHopHeadersDropped()
{
    // Connection names X-Client-Private, which makes that field hop-by-hop for this request, next
    // to those that always are. X-Fake-Hop makes the back-end answer with such fields of its own,
    // so one exchange covers both directions.
    const auto reply = request("/v1/hop", {{"Connection", "X-Client-Private"},
                                           {"X-Client-Private", "1"},
                                           {"Keep-Alive", "300"},
                                           {"Proxy-Authorization", "Basic eDp5"},
                                           {"Proxy-Connection", "keep-alive"},
                                           {"Te", "trailers"},
                                           {"Upgrade", "websocket"},
                                           {"X-Client-Public", "kept"},
                                           {"X-Fake-Hop", "1"}});
    QCOMPARE(reply.status, 200);
    const QJsonObject sent = echo(reply).value("headers").toObject();
    QCOMPARE(sent.value("X-Client-Public").toString(), QStringLiteral("kept"));
    // Look-ups in a QJsonObject are case-sensitive. A name spelt otherwise than the back-end
    // reports it would pass as absent without testing anything.
    for (const char *name : {"X-Client-Private", "Keep-Alive", "Proxy-Authorization", "Proxy-Connection", "Te", "Upgrade"})
        QVERIFY2(!sent.contains(QString::fromLatin1(name)), name);
    // The proxy may send a Connection header of its own; only the client's value must not get
    // through.
    QVERIFY(sent.value("Connection").toString() != QStringLiteral("X-Client-Private"));

    QCOMPARE(reply.headers.value("x-backend-public"), QByteArray("kept"));
    // Reply headers are looked up in lower case, unlike the names in the echoed JSON above.
    for (const char *name : {"x-backend-private", "keep-alive", "proxy-authenticate", "upgrade"})
        QVERIFY2(!reply.headers.contains(name), name);
}

void tst_TevServerProxy::forwardedForAppended()
{
    QCOMPARE(echo(request("/v1/xff")).value("headers").toObject().value("X-Forwarded-For").toString(),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(echo(request("/v1/xff", {{"X-Forwarded-For", "10.1.2.3"}}))
                 .value("headers").toObject().value("X-Forwarded-For").toString(),
             QStringLiteral("10.1.2.3, 127.0.0.1"));
}

void tst_TevServerProxy::backendStatusAndBodyCopied()
{
    // A status other than 200 must not cost the answer its body, so the echoed target is checked
    // as well. A 204 has no body by definition, which leaves only its status to compare.
    const auto teapot = request("/v1/status", {{"X-Fake-Status", "418"}});
    QCOMPARE(teapot.status, 418);
    QCOMPARE(echo(teapot).value("target").toString(), QStringLiteral("/v1/status"));
    QCOMPARE(request("/v1/none", {{"X-Fake-Status", "204"}}).status, 204);

    // The text has 10 characters but takes 14 bytes in UTF-8, so a length counted in characters
    // anywhere on the way would cut the body short.
    const auto posted = KXTevServerProcess::request(m_port, "POST", "/v1/post", {{"Content-Type", "text/plain"}},
                                                    "payload 数据");
    QCOMPARE(posted.status, 200);
    QCOMPARE(echo(posted).value("body").toString(), QStringLiteral("payload 数据"));
    QCOMPARE(posted.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
}

// An address that cannot be parsed fails only the requests that need it, whatever their method.
// The server still starts and the other three proxies keep working.
void tst_TevServerProxy::badAddressAnswers500OthersWork()
{
    QCOMPARE(request("/lunv1/x").status, 500);
    QCOMPARE(request("/lunv1/y", {}, "POST").status, 500);
    QCOMPARE(request("/v1/x").status, 200);
    QCOMPARE(request("/gorv1/x").status, 200);
    QCOMPARE(request("/dakv1/x").status, 200);
    // The server's error output arrives through a pipe, possibly after the answer, so the check is
    // repeated until the text is there or the time is up.
    QTRY_VERIFY(m_server->standardError().contains(QStringLiteral("[Recovery]")));
}

// Two addresses that can be parsed but not used answer 502, unlike the 500 of one that cannot be
// parsed. The lun address leads to a working back-end and shows that the failures stay apart.
void tst_TevServerProxy::backendDownAnswers502()
{
    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    // Nothing is started on this port, so a connection to it is refused.
    const quint16 nobody = KXTestEnv::freeLoopbackPort();
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port),
                          QStringLiteral("-tevproxy=http://127.0.0.1:%1").arg(nobody),
                          QStringLiteral("-gorproxy=ftp://127.0.0.1:%1").arg(m_gor.port()),
                          QStringLiteral("-lunproxy=http://127.0.0.1:%1").arg(m_tev.port()),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                         {}, port));
    QCOMPARE(KXTevServerProcess::request(port, "GET", "/v1/x").status, 502);
    QCOMPARE(KXTevServerProcess::request(port, "GET", "/gorv1/x").status, 502); // unsupported scheme
    QCOMPARE(KXTevServerProcess::request(port, "GET", "/lunv1/x").status, 200);
    QTRY_VERIFY(server.standardError().contains(QStringLiteral("http: proxy error:")));
    server.interrupt();
    QVERIFY(server.waitFinished());
}

void tst_TevServerProxy::backendClosingAnswers502()
{
    // X-Fake-Close makes the back-end close the connection instead of answering. The next request
    // must get a working connection and not the closed one.
    QCOMPARE(request("/v1/close", {{"X-Fake-Close", "1"}}).status, 502);
    QCOMPARE(request("/v1/after").status, 200);
}

void tst_TevServerProxy::idleConnectionsReused()
{
    // The back-end reports its peer as a number, which is the same for two requests only if they
    // came over one connection. A missing value reads as 0, so without the check for first > 0 two
    // missing values would count as equal.
    const int first = echo(request("/v1/one")).value("peer").toInt();
    const int second = echo(request("/v1/two")).value("peer").toInt();
    QVERIFY(first > 0);
    QCOMPARE(second, first);
}

// One answer with a Content-Length from a connection that stays open; what
// follows it stays in pending.
KXTevServerProcess::Reply tst_TevServerProxy::readReply(QTcpSocket &socket, QByteArray *pending)
{
    // One deadline for the whole answer, so that bytes trickling in cannot extend the wait without
    // end.
    QDeadlineTimer deadline(30000);
    for (;;) {
        // The buffer is searched before the socket is waited for, because an earlier read may
        // already have brought this whole answer, as with pipelined requests.
        const int end = pending->indexOf("\r\n\r\n");
        if (end >= 0) {
            KXTevServerProcess::Reply head = KXTevServerProcess::parse(pending->left(end + 4));
            // Without a Content-Length the answer ends at the blank line. That is how the interim
            // "100 Continue" is returned at once. A chunked answer would not be read correctly
            // here.
            const int length = head.headers.value("content-length", "0").toInt();
            if (pending->size() >= end + 4 + length) {
                KXTevServerProcess::Reply reply = KXTevServerProcess::parse(pending->left(end + 4 + length));
                // Removes just this answer, head, blank line and body; the start of the next one
                // stays for the next call.
                pending->remove(0, end + 4 + length);
                return reply;
            }
        }
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
            return {};
        // At least 1 ms, since the deadline may pass between the check above and this call.
        if (socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            pending->append(socket.readAll());
    }
}

// A keep-alive client's requests reach the proxy however they arrive: one
// after the other's answer, a body sent only once the server asked for it,
// and two in one write. Each part comes after the server has read all there
// was, so each must be noticed anew.
void tst_TevServerProxy::keepAliveRequestsInTurn()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(socket.waitForConnected(10000));
    const QByteArray host = "Host: localhost:" + QByteArray::number(m_port) + "\r\n";
    QByteArray pending;

    // The second request is written only after the first answer was read in full, on the same
    // socket.
    for (const char *target : {"/v1/first", "/v1/second"}) {
        socket.write(QByteArray("GET ") + target + " HTTP/1.1\r\n" + host + "\r\n");
        const auto reply = readReply(socket, &pending);
        QCOMPARE(reply.status, 200);
        QCOMPARE(echo(reply).value("target").toString(), QString::fromLatin1(target));
    }

    // The head announces 5 bytes but they are held back until the server answers 100; a proxy that
    // waited for the body first would leave both sides waiting.
    socket.write("POST /v1/later HTTP/1.1\r\n" + host + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    QCOMPARE(readReply(socket, &pending).status, 100);
    socket.write("later");
    const auto posted = readReply(socket, &pending);
    QCOMPARE(posted.status, 200);
    QCOMPARE(echo(posted).value("body").toString(), QStringLiteral("later"));

    // Both requests leave in one write, so the second may already be in the server's buffer while
    // it handles the first. HTTP/1.1 requires the answers in the order of the requests.
    socket.write("GET /v1/pipelined-1 HTTP/1.1\r\n" + host + "\r\nGET /v1/pipelined-2 HTTP/1.1\r\n" + host + "\r\n");
    for (const char *target : {"/v1/pipelined-1", "/v1/pipelined-2"}) {
        const auto reply = readReply(socket, &pending);
        QCOMPARE(reply.status, 200);
        QCOMPARE(echo(reply).value("target").toString(), QString::fromLatin1(target));
    }
}

// Tested for http and https back-ends, as different variables apply to them. The "backend" value
// proves who answered, and the trap must not have seen a single request.
void tst_TevServerProxy::environmentProxyIgnored()
{
    QCOMPARE(echo(request("/v1/direct")).value("backend").toString(), QStringLiteral("tev"));
    QCOMPARE(echo(request("/dakv1/direct")).value("backend").toString(), QStringLiteral("dak"));
    QCOMPARE(m_trap.requests().size(), 0);
}

// Succeeds because the address uses the name in the certificate and SSL_CERT_FILE names its
// issuer; httpsRefused takes away one of the two at a time.
void tst_TevServerProxy::httpsVerified()
{
    const auto reply = request("/dakv1/secure?x=1");
    QCOMPARE(reply.status, 200);
    QCOMPARE(echo(reply).value("target").toString(), QStringLiteral("/dakv1/secure?x=1"));
    QCOMPARE(echo(reply).value("headers").toObject().value("Host").toString(),
             QStringLiteral("localhost:%1").arg(m_dakTls.port()));
}

void tst_TevServerProxy::httpsRefused_data()
{
    // The %1 in the address is replaced by the port of the TLS back-end when the row runs.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("trustTestCa");

    // The certificate names "localhost" only.
    QTest::newRow("host name mismatch") << QStringLiteral("https://127.0.0.1:%1") << true;
    QTest::newRow("untrusted issuer") << QStringLiteral("https://localhost:%1") << false;
}

void tst_TevServerProxy::httpsRefused()
{
    QFETCH(QString, address);
    QFETCH(bool, trustTestCa);

    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QProcessEnvironment env;
    // A file that does not exist leaves the server without the issuer of the fake's certificate.
    env.insert(QStringLiteral("SSL_CERT_FILE"),
               trustTestCa ? KXProxyBackendFake::caFile() : QStringLiteral("/nonexistent/ca.pem"));
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port), QStringLiteral("-dakproxy=") + address.arg(m_dakTls.port()),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                         env, port));
    // A certificate that fails the check must give 502, though the back-end is up and would
    // answer.
    QCOMPARE(KXTevServerProcess::request(port, "GET", "/dakv1/x").status, 502);
    QTRY_VERIFY(server.standardError().contains(QStringLiteral("http: proxy error:")));
    server.interrupt();
    QVERIFY(server.waitFinished());
}

// false when the chunks stop before the last, empty one.
bool tst_TevServerProxy::dechunk(const QByteArray &raw, QByteArray *body)
{
    // Chunks are appended to body as they are read, so a broken-off answer still yields those that
    // came whole. For "5\\r\\nhello\\r\\n0\\r\\n\\r\\n" the first size line ends at 1, the data is
    // at 3 to 7 and pos moves to 1 + 2 + 5 + 2 = 10, where the last chunk starts.
    int pos = 0;
    for (;;) {
        const int lineEnd = raw.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and may be followed by an extension after a semicolon: "1a;x=y"
        // means 26 bytes.
        const int size = raw.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toInt(&ok, 16);
        // The chunk must be there with its data and the line break after it, or it counts as cut
        // off.
        if (!ok || raw.size() < lineEnd + 2 + size + 2)
            return false;
        if (size == 0)
            return true;
        body->append(raw.mid(lineEnd + 2, size));
        pos = lineEnd + 2 + size + 2;
    }
}

void tst_TevServerProxy::largeAnswerStreamed_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("dropAfter"); // -1: the back-end sends it all

    const int mib = 1024 * 1024;
    // Both ways of marking the end of a body are tested, each complete and broken off. The drop
    // comes after 8388731 of 16777216 bytes, long after the head has been passed on.
    QTest::newRow("with length") << 64 * mib << false << -1;
    QTest::newRow("chunked") << 64 * mib << true << -1;
    QTest::newRow("with length, back-end drops") << 16 * mib << false << 8 * mib + 123;
    QTest::newRow("chunked, back-end drops") << 16 * mib << true << 8 * mib + 123;
}

// An answer far larger than the proxy holds at once passes whole and intact.
// One the back-end cuts short arrives as begun (status and first bytes were
// passed on before the rest came, so nothing was gathered first) but never
// as complete.
void tst_TevServerProxy::largeAnswerStreamed()
{
    QFETCH(int, size);
    QFETCH(bool, chunked);
    QFETCH(int, dropAfter);

    KXTevServerProcess::Headers headers{{"X-Fake-Bulk", QByteArray::number(size)}};
    if (chunked)
        headers.append(qMakePair(QByteArray("X-Fake-Chunked"), QByteArray("1")));
    if (dropAfter >= 0)
        headers.append(qMakePair(QByteArray("X-Fake-Drop-After"), QByteArray::number(dropAfter)));
    const auto reply = KXTevServerProcess::request(m_port, "GET", "/v1/bulk", headers, {}, QByteArray(), 120000);
    QCOMPARE(reply.status, 200);
    QVERIFY(!reply.headers.contains("x-fake-chunked"));

    QByteArray body;
    bool complete = false;
    // How the proxy frames the answer decides how completeness is judged: by the final empty chunk
    // or by the announced length. An answer must not carry both.
    if (reply.headers.value("transfer-encoding") == "chunked") {
        QVERIFY(!reply.headers.contains("content-length"));
        complete = dechunk(reply.body, &body);
    } else {
        // The full size is announced even if the back-end drops later, because the head has left
        // by then. The client notices the loss by the body being shorter.
        QCOMPARE(reply.headers.value("content-length"), QByteArray::number(size));
        body = reply.body;
        complete = body.size() == size;
    }

    if (dropAfter >= 0) {
        QVERIFY(!complete);
        // The proxy must not fill up what is missing.
        QVERIFY(body.size() <= dropAfter);
        QTRY_VERIFY(m_server->standardError().contains(QStringLiteral("http: proxy error:")));
        // A broken-off answer must not harm the requests after it.
        QCOMPARE(request("/v1/after-drop").status, 200);
        return;
    }
    QVERIFY(complete);
    QCOMPARE(body.size(), size);
    // The back-end sends the digest of its body in a header, so the content can be checked without
    // the test knowing it.
    QCOMPARE(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex(), reply.headers.value("x-fake-sha256"));
}

namespace {

// A back-end on 127.0.0.1 that answers each request on its connection with
// the same bytes, sent in pieces: one send() per piece, with Nagle off, so
// that each piece leaves as a segment of its own. Serves until destroyed.
class PiecewiseBackend
{
public:
    // Port 0 lets the system pick a free port, which getsockname() then reports. If a step fails,
    // m_port stays 0 and no thread is started, so callers must check port() first.
    explicit PiecewiseBackend(QList<QByteArray> pieces)
        : m_pieces(std::move(pieces))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    // The order matters: the accepting thread has to end before m_connections is walked, since it
    // adds to it. The connection threads end only when their peer closes, so the server must be
    // stopped before this object is destroyed.
    ~PiecewiseBackend()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends the accept()
        if (m_thread.joinable())
            m_thread.join();
        // The server has gone by now and closed its connections.
        for (std::thread &connection : m_connections)
            connection.join();
        ::close(m_listener);
    }

    quint16 port() const { return m_port; }

private:
    // Each connection in a thread of its own: the server may open a second
    // one (another of its io threads) while the first is kept.
    void serve()
    {
        for (;;) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            m_connections.emplace_back([this, fd] { answer(fd); });
        }
    }

    void answer(int fd)
    {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        QByteArray pending;
        char buffer[4096];
        for (;;) {
            // A request counts as complete at its blank line, so only requests without a body may
            // be sent here.
            if (pending.contains("\r\n\r\n")) {
                pending.remove(0, pending.indexOf("\r\n\r\n") + 4);
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // signal that would end the test process.
                for (const QByteArray &piece : m_pieces)
                    ::send(fd, piece.constData(), static_cast<size_t>(piece.size()), MSG_NOSIGNAL);
                // Looks at the buffer again before reading, as it may already hold another
                // request.
                continue;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // 0 means that the server closed the connection, a negative value that reading failed.
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<int>(n));
        }
        ::close(fd);
    }

    // Set before the threads start and only read afterwards, so the connection threads share it
    // without a lock.
    QList<QByteArray> m_pieces;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::vector<std::thread> m_connections; // only the accepting thread adds
};

} // namespace

void tst_TevServerProxy::answerInPieces_data()
{
    QTest::addColumn<QByteArray>("answer");
    // Byte offsets at which the answer is split, in ascending order; an empty list sends it in one
    // piece.
    QTest::addColumn<QList<int>>("cuts");
    QTest::addColumn<QByteArray>("expected"); // what the client gets, to its "Connection: close"

    const QByteArray plain = "HTTP/1.1 200 OK\r\nX-A: 1\r\nConnection: keep-alive\r\nContent-Length: 5\r\n"
                             "X-B: 2\r\n\r\nhello";
    // The back-end's own Connection field is gone, Content-Length comes after the other fields,
    // and the proxy adds the "Connection: close" that the client asked for.
    const QByteArray passed = "HTTP/1.1 200 OK\r\nX-A: 1\r\nX-B: 2\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    const int plainHead = plain.indexOf("\r\n\r\n") + 4;
    QTest::newRow("plain, whole") << plain << QList<int>{} << passed;
    QTest::newRow("plain, cut in the status line") << plain << QList<int>{5} << passed;
    // The status line with its line break takes 17 bytes, so 19 separates "X-" from "A: 1".
    QTest::newRow("plain, cut in a field name") << plain << QList<int>{19} << passed;
    // One byte before the body, between the last "\\r" and its "\\n".
    QTest::newRow("plain, cut in the blank line") << plain << QList<int>{plainHead - 1} << passed;
    QTest::newRow("plain, cut before the body") << plain << QList<int>{plainHead} << passed;
    // The body arrives as "h", "el" and "lo".
    QTest::newRow("plain, cut in the body, twice") << plain << QList<int>{plainHead + 1, plainHead + 3} << passed;

    // Connection names a field: the full parser reads it.
    const QByteArray named = "HTTP/1.1 201 Created\r\nConnection: X-Private\r\nX-Private: 1\r\nX-A: 1\r\n"
                             "Content-Length: 5\r\n\r\nhello";
    const QByteArray namedPassed = "HTTP/1.1 201 Created\r\nX-A: 1\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    const int namedHead = named.indexOf("\r\n\r\n") + 4;
    QTest::newRow("named field, whole") << named << QList<int>{} << namedPassed;
    // The status line takes 22 bytes here, so 30 falls inside the word "Connection".
    QTest::newRow("named field, cut in the head") << named << QList<int>{30} << namedPassed;
    QTest::newRow("named field, cut in the body") << named << QList<int>{namedHead + 2} << namedPassed;

}

// An answer reaches the client alike however the back-end's bytes are cut
// into reads, whether it is read in place or by the full parser.
void tst_TevServerProxy::answerInPieces()
{
    QFETCH(QByteArray, answer);
    QFETCH(QList<int>, cuts);
    QFETCH(QByteArray, expected);

    // Each cut ends one piece and starts the next; the rest after the last cut is always sent, so
    // the pieces together make up the answer.
    QList<QByteArray> pieces;
    int from = 0;
    for (const int cut : cuts) {
        pieces.append(answer.mid(from, cut - from));
        from = cut;
    }
    pieces.append(answer.mid(from));
    // Declared before the server so that it is destroyed after it, on an early return too: its
    // destructor waits for the server's connections to close.
    PiecewiseBackend backend(pieces);
    QVERIFY(backend.port() != 0);

    KXTevServerProcess server(QStringLiteral(TEV_SERVER_PATH));
    const quint16 port = KXTestEnv::freeLoopbackPort();
    QVERIFY(server.start({QStringLiteral("-port=%1").arg(port),
                          QStringLiteral("-tevproxy=http://127.0.0.1:%1").arg(backend.port()),
                          QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                          QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                         {}, port));
    // Twice: on a new connection to the back-end, then on the kept one.
    for (int round = 0; round < 2; ++round) {
        // A new client socket for each round, because the server closes the connection after its
        // answer. Only the connection to the back-end can be kept.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
        socket.write("GET /v1/pieces HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port)
                     + "\r\nConnection: close\r\n\r\n");
        QByteArray received;
        QDeadlineTimer deadline(30000);
        // The end of the answer is the closing of the connection, so any surplus byte after the
        // body is collected too.
        while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            if (socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
                received += socket.readAll();
        }
        // Takes what was still buffered when the connection closed.
        received += socket.readAll();
        // Compares all bytes, so the order and spelling of the header fields count as well.
        QCOMPARE(received, expected);
    }
    server.interrupt();
    QVERIFY(server.waitFinished());
}

// Provides a QCoreApplication, which the tests need for the executable's path, but no GUI, so no
// display is required.
QTEST_GUILESS_MAIN(tst_TevServerProxy)
#include "tst_TevServerProxy.moc"
