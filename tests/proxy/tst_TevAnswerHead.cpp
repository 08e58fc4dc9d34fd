/*
 * Compares the in-place reader of back-end answers with the slower path through the full parser.
 * TevAnswerHead::parse() sorts a buffer into Declined, NeedBody or Whole; appendAdapted() then
 * writes the head for the client, and the body bytes follow unchanged from the raw text. One test
 * runs a table of answers through both paths and compares the bytes, stopping after parse() for
 * rows that must be declined. The other feeds growing prefixes to find where one result gives way
 * to the next. A new row needs only the raw bytes and the verdict, because the expected output is
 * computed.
 */
#include "proxy/TevAnswerHead.h"

#include "proxy/TevHeadWriter.h"
#include "proxy/TevParser.h"
#include "proxy/TevReverseProxy.h"

#include <QtTest>

#include <optional>

// An answer read in place must leave the proxy byte for byte as the full
// parser, the proxy's adaptation and the serializer make of it; every answer
// not in the plain form is declined, so that the full parser reads it.
class tst_TevAnswerHead : public QObject
{
    Q_OBJECT
private slots:
    void adapted_data();
    void adapted();
    void splitAtEveryByte_data();
    void splitAtEveryByte();
};

namespace {

namespace http = tev::http;

// Given to both parsers, so that they judge body lengths by the same figure.
constexpr std::uint64_t kLimit = 16 * 1024;

// What the proxy sent before answers were read in place; nullopt when the
// full parser refuses the answer or wants more of it.
std::optional<std::string> throughFullParser(const std::string &raw, unsigned version, bool keepAlive)
{
    TevParser<false, http::string_body> parser;
    parser.header_limit(1024 * 1024);
    parser.body_limit(kLimit);
    boost::beast::error_code ec;
    std::size_t used = 0;
    // One call of put() may stop after the head, so the rest is offered again from where it
    // stopped. The check for n == 0 ends the loop when the parser takes nothing more, which would
    // otherwise repeat for ever.
    while (!parser.is_done() && used < raw.size()) {
        const std::size_t n = parser.put(boost::asio::buffer(raw.data() + used, raw.size() - used), ec);
        used += n;
        if (ec || n == 0)
            break;
    }
    if (!parser.is_done())
        return std::nullopt;
    tev::StringResponse response = TevReverseProxy::adaptResponse(parser.release(), false);
    // The version must be set before keep_alive(), which chooses the Connection field by it:
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless told to stay open.
    response.version(version);
    response.keep_alive(keepAlive);
    std::string out;
    TevHeadWriter::append(out, response);
    return out + response.body();
}

std::string inPlace(const TevAnswerHead &head, const std::string &raw, unsigned version, bool keepAlive)
{
    std::string out;
    head.appendAdapted(out, version, keepAlive);
    // The body ends at wholeBytes(), not at the end of the buffer: with a length of 4 and ten
    // bytes received, only 0123 is passed on.
    return out + raw.substr(head.headBytes(), head.wholeBytes() - head.headBytes());
}

// The count leaves out Content-Length. The row with kMaxLines extra fields must be accepted, so
// Content-Length may not use up one of the kept lines.
QByteArray manyFields(int count)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n";
    for (int i = 0; i < count; ++i)
        head += "X-Field-" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
    return head + "\r\n";
}

} // namespace

void tst_TevAnswerHead::adapted_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("accepted");

    const QByteArray body = "0123456789";
    QTest::newRow("nginx answer")
        << QByteArray("HTTP/1.1 200 OK\r\nServer: nginx/1.22.1\r\nDate: Sat, 19 Dec 2026 08:37:14 GMT\r\n"
                      "Content-Type: text/plain\r\nContent-Length: 10\r\nConnection: keep-alive\r\n"
                      "ETag: \"6b264232-800\"\r\nAccept-Ranges: bytes\r\n\r\n") + body
        << true;
    QTest::newRow("lower-case length first") << "HTTP/1.1 200 OK\r\ncontent-length: 10\r\nX-A: 1\r\n\r\n" + body << true;
    QTest::newRow("Keep-Alive dropped")
        << "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\nKeep-Alive: timeout=5, max=100\r\nContent-Length: 10\r\n\r\n"
               + body
        << true;
    QTest::newRow("empty body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << true;
    QTest::newRow("not found") << "HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n" + body << true;
    // A status without a standard phrase, whose reason has a double blank inside and a blank at
    // its end; both must come out as the full parser passes them on.
    QTest::newRow("status of its own") << "HTTP/1.1 299 Odd  Reason \r\nContent-Length: 10\r\n\r\n" + body << true;
    QTest::newRow("blanks inside a value") << "HTTP/1.1 200 OK\r\nX-A: a  b\tc\r\nContent-Length: 10\r\n\r\n" + body
                                           << true;
    QTest::newRow("long values with tabs and blanks")
        << "HTTP/1.1 200 OK\r\nX-A: abcdefgh\tijklmnop qrstuvwx\t\tyz!~\r\nContent-Length: 10\r\n\r\n" + body << true;
    // Both odd names are as long as Content-Length, so a match by length or by part of the name
    // would see a second length and decline the answer.
    QTest::newRow("a name one character off a known one")
        << "HTTP/1.1 200 OK\r\nContent_Length: 5\r\nContent-Lengti: 6\r\nContent-Length: 10\r\n\r\n" + body << true;
    // The two fields differ in case and stand apart, so their order in the output must follow the
    // one the full parser's message gives them.
    QTest::newRow("repeated names") << "HTTP/1.1 200 OK\r\nX-A: 1\r\nContent-Length: 10\r\nx-a: 2\r\n\r\n" + body
                                    << true;
    // 0010 means ten, the size of the body; read as octal it would be eight and cut the body
    // short.
    QTest::newRow("length with leading zeros") << "HTTP/1.1 200 OK\r\nContent-Length: 0010\r\n\r\n" + body << true;
    // Bytes after the body do not spoil the answer; they are left out of wholeBytes().
    QTest::newRow("answer beyond the length") << "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n" + body << true;
    QTest::newRow("as many fields as kept") << manyFields(TevAnswerHead::kMaxLines) << true;

    QTest::newRow("too many fields") << manyFields(TevAnswerHead::kMaxLines + 1) << false;
    QTest::newRow("HTTP/1.0") << "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("byte beyond ASCII in the reason") << "HTTP/1.1 200 OK and \xe5\xa5\xbd\r\nContent-Length: 10\r\n\r\n" + body
                                                     << false;
    QTest::newRow("no reason") << "HTTP/1.1 200 \r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("no length") << "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\n" + body << false;
    // Declined even though both lengths agree; the in-place reader does not weigh repeated lengths
    // against each other.
    QTest::newRow("two lengths") << "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nContent-Length: 10\r\n\r\n" + body
                                 << false;
    QTest::newRow("bad length") << "HTTP/1.1 200 OK\r\nContent-Length: 1a\r\n\r\n" + body << false;
    // A length equal to the limit, 16384, is already declined. Only ten body bytes follow, so a
    // reader that took this length would return NeedBody and fail the row.
    QTest::newRow("length beyond the limit")
        << "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qulonglong(kLimit)) + "\r\n\r\n" + body << false;
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
                             << false;
    QTest::newRow("connection close") << "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\n" + body
                                      << false;
    // Connection can name further fields that are meant for this hop only, and dropping those is
    // left to the full parser.
    QTest::newRow("connection names a field")
        << "HTTP/1.1 200 OK\r\nConnection: X-Private\r\nX-Private: 1\r\nContent-Length: 10\r\n\r\n" + body << false;
    // Field names are matched without regard to case, so capitals must not let a framing field
    // slip through as an ordinary one.
    QTest::newRow("upper-case framing field")
        << "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: identity\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("upgrade") << "HTTP/1.1 200 OK\r\nUpgrade: h2c\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("trailer") << "HTTP/1.1 200 OK\r\nTrailer: X-A\r\nContent-Length: 10\r\n\r\n" + body << false;
    // Answers with status 204, 304 or 1xx have no body whatever their fields say. For the 304
    // below, a reader that trusted the length would wait for ten bytes that never come.
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("not modified") << QByteArray("HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n") << false;
    QTest::newRow("interim") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << false;
    // HTTP allows this spelling and the next two, but the plain form has exactly one blank after
    // the colon and none at the end of the value.
    QTest::newRow("value without a blank") << "HTTP/1.1 200 OK\r\nX-A:1\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("blank after a value") << "HTTP/1.1 200 OK\r\nX-A: 1 \r\nContent-Length: 10\r\n\r\n" + body
                                         << false;
    QTest::newRow("two blanks before a value") << "HTTP/1.1 200 OK\r\nX-A:  1\r\nContent-Length: 10\r\n\r\n" + body
                                               << false;
    QTest::newRow("empty value") << "HTTP/1.1 200 OK\r\nX-A: \r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("text beyond ASCII") << "HTTP/1.1 200 OK\r\nX-A: 数据\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("folded line") << "HTTP/1.1 200 OK\r\nX-A: 1\r\n 2\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("bare line feed") << "HTTP/1.1 200 OK\nContent-Length: 10\n\n" + body << false;
    QTest::newRow("blank in a name") << "HTTP/1.1 200 OK\r\nX A: 1\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("separator in a name") << "HTTP/1.1 200 OK\r\nX@A: 1\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("empty name") << "HTTP/1.1 200 OK\r\n: 1\r\nContent-Length: 10\r\n\r\n" + body << false;
    QTest::newRow("control character") << "HTTP/1.1 200 OK\r\nX-A: 1\x01\r\nContent-Length: 10\r\n\r\n" + body
                                       << false;
    // Long values are read eight characters at a time: one odd character
    // anywhere in them declines the answer.
    for (const char *odd : {"\x7f", "\x80", "\xc3\xa9", "\x1f", "\n", "\r", "\x00"}) {
        // Counted in eights from the start of the value, these places are the last byte of the
        // first group, the first and a middle byte of the second, and the last byte of the third.
        // The two-byte character at 23 runs over into the remainder.
        for (int at : {7, 8, 13, 23}) {
            QByteArray value = "abcdefghijklmnopqrstuvwxyz";
            // qstrlen() gives 0 for the NUL character, so qMax() raises the size to 1 and the NUL
            // is really inserted.
            value.insert(at, QByteArray(odd, qMax<int>(1, int(qstrlen(odd)))));
            // Names the row by the first byte in hex, such as "7f at 13 of a long value", since
            // the characters themselves do not print.
            QTest::addRow("%s at %d of a long value", QByteArray(odd, 1).toHex().constData(), at)
                << "HTTP/1.1 200 OK\r\nX-A: " + value + "\r\nContent-Length: 10\r\n\r\n" + body << false;
        }
    }
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false;
    QTest::newRow("short status") << "HTTP/1.1 20 OK\r\nContent-Length: 10\r\n\r\n" + body << false;
}

void tst_TevAnswerHead::adapted()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, accepted);
    const std::string text = raw.toStdString();

    TevAnswerHead head;
    const auto result = head.parse(text, kLimit);
    QCOMPARE(result != TevAnswerHead::Result::Declined, accepted);
    if (!accepted)
        return;
    QCOMPARE(result, TevAnswerHead::Result::Whole);
    // Each accepted answer is written in four ways, because the client's HTTP version and the wish
    // to keep its connection together decide the Connection field.
    for (const unsigned version : {10u, 11u}) {
        for (const bool keepAlive : {true, false}) {
            const auto expected = throughFullParser(text, version, keepAlive);
            // An answer accepted in place but refused here would reach clients by one path and not
            // by the other.
            QVERIFY2(expected.has_value(), "the full parser refuses an accepted answer");
            QCOMPARE(QByteArray::fromStdString(inPlace(head, text, version, keepAlive)),
                     QByteArray::fromStdString(*expected));
        }
    }
}

void tst_TevAnswerHead::splitAtEveryByte_data()
{
    QTest::addColumn<QByteArray>("raw");

    QTest::newRow("with body") << QByteArray("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\nhello");
    QTest::newRow("empty body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
}

// However little of an answer has come, it is never taken for a whole one:
// a cut head is declined (the full parser then reads on), a cut body needs
// more, and only the whole answer is whole.
void tst_TevAnswerHead::splitAtEveryByte()
{
    QFETCH(QByteArray, raw);
    const std::string text = raw.toStdString();
    // The four bytes of the blank line's end belong to the head.
    const int headBytes = raw.indexOf("\r\n\r\n") + 4;

    for (std::size_t size = 0; size <= text.size(); ++size) {
        TevAnswerHead head;
        const auto result = head.parse(std::string_view(text).substr(0, size), kLimit);
        // With the first row the head has 62 bytes and the whole 67: sizes 0 to 61 are declined,
        // 62 to 66 need more body and 67 is whole. The second row has no body, so it goes from
        // Declined to Whole at 38.
        const auto expected = size < std::size_t(headBytes) ? TevAnswerHead::Result::Declined
            : size < text.size()                             ? TevAnswerHead::Result::NeedBody
                                                             : TevAnswerHead::Result::Whole;
        QVERIFY2(result == expected, qPrintable(QStringLiteral("cut after %1 bytes").arg(size)));
        if (result != TevAnswerHead::Result::Declined) {
            QCOMPARE(head.headBytes(), std::size_t(headBytes));
            // The full size must be known as soon as the head is complete: at 62 bytes
            // wholeBytes() already says 67, so the caller can tell how much is still to come.
            QCOMPARE(head.wholeBytes(), text.size());
        }
    }
}

QTEST_GUILESS_MAIN(tst_TevAnswerHead)
#include "tst_TevAnswerHead.moc"
