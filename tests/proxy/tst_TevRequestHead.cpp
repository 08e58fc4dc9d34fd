/*
 * Compares the in-place reader of client requests with the slower path through the full parser and
 * the proxy's rewrite. TevRequestHead::parse() either takes a whole request, body included, or
 * declines it; appendForwarded() then writes everything the back-end receives. One test runs a
 * table of requests through both paths and compares the forwarded bytes, the host and the decision
 * to keep the connection. The other cuts requests short at every byte. Both paths get the same
 * body limit, back-end host and client address, so a difference in output comes from the reading
 * or rewriting.
 */
#include "proxy/TevRequestHead.h"

#include "proxy/TevHeadWriter.h"
#include "proxy/TevParser.h"
#include "proxy/TevReverseProxy.h"

#include <QtTest>

#include <optional>

// A request read in place must go to the back-end byte for byte as the full
// parser, the proxy's rewrite and the serializer make of it, and keep the
// connection as the full parser would; every request not in the plain form
// is declined, so that the full parser reads it.
class tst_TevRequestHead : public QObject
{
    Q_OBJECT
private slots:
    void forwarded_data();
    void forwarded();
    void cutAtEveryByte_data();
    void cutAtEveryByte();
};

namespace {

namespace http = tev::http;

// Small enough for a row to carry a whole body that exceeds it.
constexpr std::uint64_t kLimit = 1024;
const std::string kBackendHost = "127.0.0.1:8081";
const std::string kClientIp = "127.0.0.9";

// What the full parser's path yields for one request: the bytes for the back-end with their body,
// and the two facts that the proxy needs about the client's side.
struct FullParse
{
    std::string forwarded;
    bool keepAlive = false;
    std::string host;
};

// What the proxy sends when the full parser reads the request; nullopt when
// that parser refuses it or wants more of it.
std::optional<FullParse> throughFullParser(const std::string &raw)
{
    TevParser<true, http::string_body> parser;
    parser.body_limit(kLimit);
    // In eager mode a single put() reads the head and the body; without it the parser could stop
    // after the head and the request would seem unfinished.
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(raw), ec);
    if (ec || !parser.is_done())
        return std::nullopt;
    FullParse result;
    // Asked before release(), which moves the message out of the parser.
    result.keepAlive = parser.keep_alive();
    tev::Request request = parser.release();
    // This is the host the client named, so it is copied before the request is moved into
    // rewrite(). It is empty when the request has no Host field.
    result.host = std::string(request[http::field::host]);
    TevReverseProxy::BackendUrl url;
    url.host = kBackendHost;
    const tev::Request rewritten = TevReverseProxy::rewrite(std::move(request), url, kClientIp);
    TevHeadWriter::append(result.forwarded, rewritten);
    result.forwarded += rewritten.body();
    return result;
}

// The count leaves out Host. As kMaxLines extra fields must still be accepted, Host may not use up
// one of the kept lines.
QByteArray manyFields(int count)
{
    QByteArray head = "GET /v1/x HTTP/1.1\r\nHost: h\r\n";
    for (int i = 0; i < count; ++i)
        head += "X-Field-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
    return head + "\r\n";
}

} // namespace

void tst_TevRequestHead::forwarded_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("load tool") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n") << true;
    QTest::newRow("browser")
        << QByteArray("GET /v1/chat/list?page=2&size=20 HTTP/1.1\r\nHost: localhost:8080\r\nConnection: keep-alive\r\n"
                      "User-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\nAccept: application/json, */*; q=0.01\r\n"
                      "Accept-Encoding: gzip, deflate\r\nAccept-Language: en-US,en;q=0.9\r\nCookie: a=1; b=2\r\n\r\n")
        << true;
    // 0011 is decimal eleven: ten characters of JSON and the line feed. The lower-case name must
    // be recognised as well.
    QTest::newRow("post with body")
        << QByteArray("POST /v1/send HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
                      "content-length: 0011\r\n\r\n{\"a\":\"bc\"}\n")
        << true;
    // A request with neither a length nor chunks has no body, so it is whole at the blank line.
    QTest::newRow("post without length") << QByteArray("POST /v1/send HTTP/1.1\r\nHost: h\r\n\r\n") << true;
    // Only "ab" is the body; "GET" begins the next request. The head has 54 bytes, so wholeBytes()
    // must be 56 of the 59 received.
    QTest::newRow("post beyond its body") << QByteArray("POST /v1/send HTTP/1.1\r\nContent-Length: 2\r\nHost: h\r\n\r\nabGET")
                                          << true;
    // This row and the two below cover the connection rules: HTTP/1.1 stays open unless the client
    // says close, in whatever case, and HTTP/1.0 closes unless the client asks for keep-alive.
    QTest::newRow("close") << QByteArray("GET /v1/x HTTP/1.1\r\nConnection: Close\r\nHost: h\r\n\r\n") << true;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /v1/x HTTP/1.0\r\nHost: h\r\n\r\n") << true;
    QTest::newRow("HTTP/1.0 keep-alive")
        << QByteArray("GET /v1/x HTTP/1.0\r\nHost: h\r\nConnection: keep-alive\r\nKeep-Alive: timeout=5\r\n\r\n") << true;
    // Earlier addresses come in two fields, spelled differently and with another field behind
    // them. What rewrite() makes of them and of the client's address must be matched in text and
    // in place.
    QTest::newRow("forwarded before") << QByteArray("GET /v1/x HTTP/1.1\r\nX-Forwarded-For: 10.0.0.1\r\nHost: h\r\n"
                                                    "x-forwarded-for: 10.0.0.2, 10.0.0.3\r\nX-A: 1\r\n\r\n")
                                      << true;
    // %zz is not a valid escape and the request is still accepted, so the reader may not insist on
    // well-formed escapes.
    QTest::newRow("escapes and query") << QByteArray("GET /v1/a%20b?q=%zz&x=[1] HTTP/1.1\r\nHost: h\r\n\r\n") << true;
    QTest::newRow("blanks inside a value") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX-A: a  b\tc\r\n\r\n")
                                           << true;
    QTest::newRow("as many fields as kept") << manyFields(TevRequestHead::kMaxLines) << true;
    // host() must then be empty, as it is on the full parser's path.
    QTest::newRow("no host") << QByteArray("GET /v1/x HTTP/1.1\r\nX-A: 1\r\n\r\n") << true;

    QTest::newRow("too many fields") << manyFields(TevRequestHead::kMaxLines + 1) << false;
    // GET and POST are the methods that the accepted rows use; HEAD and PUT go to the full parser
    // even when well formed.
    QTest::newRow("head") << QByteArray("HEAD /v1/x HTTP/1.1\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("put") << QByteArray("PUT /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("lower-case method") << QByteArray("get /v1/x HTTP/1.1\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("absolute target") << QByteArray("GET http://h/v1/x HTTP/1.1\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("target beyond ASCII") << QByteArray("GET /v1/数据 HTTP/1.1\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("two blanks after the method") << QByteArray("GET  /v1/x HTTP/1.1\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("HTTP/2.0") << QByteArray("GET /v1/x HTTP/2.0\r\nHost: h\r\n\r\n") << false;
    QTest::newRow("two hosts") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nHost: i\r\n\r\n") << false;
    // A length on a GET is declined even when it is 0.
    QTest::newRow("get with length") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("two lengths")
        << QByteArray("POST /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\na") << false;
    // Common number conversions accept a leading plus sign, but a length consists of digits only.
    QTest::newRow("bad length") << QByteArray("POST /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: +1\r\n\r\na") << false;
    // All 1025 bytes of the body are supplied, so the request is declined for its size and not
    // because part of it is missing.
    QTest::newRow("body beyond the limit")
        << "POST /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: " + QByteArray::number(qulonglong(kLimit + 1)) + "\r\n\r\n"
               + QByteArray(int(kLimit + 1), 'a')
        << false;
    QTest::newRow("chunked")
        << QByteArray("POST /v1/x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n") << false;
    // The client may wait for an interim answer before it sends the body, which reading in place
    // does not provide.
    QTest::newRow("expect") << QByteArray("POST /v1/x HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 1\r\n\r\na")
                            << false;
    QTest::newRow("connection names a field")
        << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nConnection: X-Private\r\nX-Private: 1\r\n\r\n") << false;
    QTest::newRow("two connection options")
        << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nConnection: close, keep-alive\r\n\r\n") << false;
    // Connection: close also matches the name of the Close field, which would make that field one
    // for this hop only; the plain form leaves this case to the full parser.
    QTest::newRow("field named close")
        << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nConnection: close\r\nClose: 1\r\n\r\n") << false;
    QTest::newRow("upgrade") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nUpgrade: websocket\r\n\r\n") << false;
    QTest::newRow("proxy authorization")
        << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nProxy-Authorization: Basic eA==\r\n\r\n") << false;
    QTest::newRow("value without a blank") << QByteArray("GET /v1/x HTTP/1.1\r\nHost:h\r\n\r\n") << false;
    QTest::newRow("blank after a value") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h \r\n\r\n") << false;
    QTest::newRow("empty value") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX-A: \r\n\r\n") << false;
    QTest::newRow("text beyond ASCII") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX-A: 数据\r\n\r\n") << false;
    QTest::newRow("folded line") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n 2\r\n\r\n") << false;
    QTest::newRow("bare line feed") << QByteArray("GET /v1/x HTTP/1.1\nHost: h\n\n") << false;
    QTest::newRow("separator in a name") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX@A: 1\r\n\r\n") << false;
    QTest::newRow("control character") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nX-A: 1\x01\r\n\r\n") << false;
}

void tst_TevRequestHead::forwarded()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, accepted);
    const std::string text = raw.toStdString();

    TevRequestHead head;
    const auto result = head.parse(text, kLimit);
    // Anything but Whole counts as declined, as a request has no result of its own for a missing
    // body.
    QCOMPARE(result == TevRequestHead::Result::Whole, accepted);
    if (!accepted)
        return;
    const auto expected = throughFullParser(text);
    QVERIFY2(expected.has_value(), "the full parser refuses an accepted request");
    std::string out;
    head.appendForwarded(out, kBackendHost, kClientIp);
    // Unlike the answer's head, appendForwarded() writes the body too, so nothing is added to the
    // output here.
    QCOMPARE(QByteArray::fromStdString(out), QByteArray::fromStdString(expected->forwarded));
    QCOMPARE(head.keepAlive(), expected->keepAlive);
    QCOMPARE(std::string(head.host()), expected->host);
    // The size must end with the body, so that bytes of a following request are left for the next
    // read.
    QCOMPARE(head.wholeBytes(), std::size_t(raw.indexOf("\r\n\r\n") + 4) + head.body().size());
}

void tst_TevRequestHead::cutAtEveryByte_data()
{
    QTest::addColumn<QByteArray>("raw");

    QTest::newRow("get") << QByteArray("GET /v1/x HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    QTest::newRow("post") << QByteArray("POST /v1/x HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello");
}

// However little of a request has come, it is never taken for a whole one:
// anything short of the whole request is declined (the full parser then
// reads on).
void tst_TevRequestHead::cutAtEveryByte()
{
    QFETCH(QByteArray, raw);
    const std::string text = raw.toStdString();

    for (std::size_t size = 0; size <= text.size(); ++size) {
        TevRequestHead head;
        const auto result = head.parse(std::string_view(text).substr(0, size), kLimit);
        // The POST has a head of 51 bytes and 56 in all. Sizes 51 to 55 hold a complete head and
        // are still declined, where an answer would return NeedBody.
        const auto expected = size < text.size() ? TevRequestHead::Result::Declined : TevRequestHead::Result::Whole;
        QVERIFY2(result == expected, qPrintable(QStringLiteral("cut after %1 bytes").arg(size)));
        if (result == TevRequestHead::Result::Whole)
            QCOMPARE(head.wholeBytes(), text.size());
    }
}

QTEST_GUILESS_MAIN(tst_TevRequestHead)
#include "tst_TevRequestHead.moc"
