/*
 * Compares message heads written by TevHeadWriter with the output of Beast's own stream operator.
 * Each row fills one message, which goes to both writers, so no expected text is kept in the
 * tables. TevHeadWriter::append() writes only the head, and the tests add the body themselves
 * before they compare.
 */
#include "proxy/TevHeadWriter.h"

#include <QtTest>

#include <boost/beast/http/write.hpp>

#include <sstream>

// TevHeadWriter must write the very bytes Beast's serializer writes, as
// clients and back-ends saw them before; each row is checked against it.
class tst_TevHeadWriter : public QObject
{
    Q_OBJECT
private slots:
    void request_data();
    void request();
    void response_data();
    void response();
};

namespace {

namespace http = tev::http;
using Fields = QList<QPair<QByteArray, QByteArray>>;

template<class Message>
void addFields(Message &message, const Fields &fields)
{
    // insert() keeps fields that share a name, where set() would replace the earlier one and
    // defeat the row with repeated names.
    for (const auto &field : fields)
        message.insert(field.first.toStdString(), field.second.toStdString());
}

template<class Message>
std::string beastBytes(const Message &message)
{
    std::ostringstream out;
    out << message;
    return out.str();
}

} // namespace

void tst_TevHeadWriter::request_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("version");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("get") << QByteArray("GET") << QByteArray("/v1/x?a=1") << 11
                         << Fields{{"Host", "127.0.0.1:80"}, {"X-Forwarded-For", "127.0.0.1"}} << QByteArray();
    QTest::newRow("post with body") << QByteArray("POST") << QByteArray("/v1/post") << 11
                                    << Fields{{"Content-Length", "4"}} << QByteArray("body");
    // BREW is not among Beast's known methods, so the writer must take the method from its text
    // and not from the enumeration.
    QTest::newRow("method of its own") << QByteArray("BREW") << QByteArray("/pot") << 10 << Fields{} << QByteArray();
    // Whatever blanks Beast leaves around an empty target are the ones expected.
    QTest::newRow("empty target") << QByteArray("GET") << QByteArray() << 11 << Fields{{"a", "1"}} << QByteArray();
    // Beast puts a new field behind the last one of the same name, ignoring case, so the order
    // becomes x-one, X-One, Accept, Empty. The writer must follow the order of the container, and
    // still write the field that has no value.
    QTest::newRow("repeated names kept together")
        << QByteArray("GET") << QByteArray("/") << 11
        << Fields{{"x-one", "1"}, {"Accept", "*/*"}, {"X-One", "2"}, {"Empty", ""}} << QByteArray();
}

void tst_TevHeadWriter::request()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, version);
    QFETCH(Fields, fields);
    QFETCH(QByteArray, body);

    tev::Request request;
    request.method_string(method.toStdString());
    request.target(target.toStdString());
    request.version(static_cast<unsigned>(version));
    addFields(request, fields);
    request.body() = body.toStdString();

    // Text already in the buffer must survive, since append() adds to the string and does not
    // replace it.
    std::string out = "kept|";
    TevHeadWriter::append(out, request);
    QCOMPARE(QByteArray::fromStdString(out + request.body()), "kept|" + QByteArray::fromStdString(beastBytes(request)));
}

void tst_TevHeadWriter::response_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<int>("version");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("ok") << 200 << QByteArray() << 11
                        << Fields{{"Content-Type", "text/plain"}, {"Content-Length", "5"}} << QByteArray("hello");
    QTest::newRow("reason of the back-end") << 404 << QByteArray("Nowhere") << 11 << Fields{{"Content-Length", "0"}}
                                            << QByteArray();
    // There is no standard phrase for 299, so the writer must use the same fallback text as Beast.
    QTest::newRow("unknown status") << 299 << QByteArray() << 10 << Fields{} << QByteArray();
    // Without fields the blank line follows the status line directly.
    QTest::newRow("no fields") << 204 << QByteArray() << 11 << Fields{} << QByteArray();
}

void tst_TevHeadWriter::response()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(int, version);
    QFETCH(Fields, fields);
    QFETCH(QByteArray, body);

    tev::StringResponse response;
    // The numeric form of result() also takes codes outside Beast's enumeration, such as 299.
    response.result(static_cast<unsigned>(status));
    // With no reason set, Beast writes the standard phrase for the status, such as OK for 200; the
    // empty rows test that choice.
    if (!reason.isEmpty())
        response.reason(reason.toStdString());
    response.version(static_cast<unsigned>(version));
    addFields(response, fields);
    response.body() = body.toStdString();

    std::string out;
    TevHeadWriter::append(out, response);
    QCOMPARE(QByteArray::fromStdString(out + response.body()), QByteArray::fromStdString(beastBytes(response)));
}

QTEST_GUILESS_MAIN(tst_TevHeadWriter)
#include "tst_TevHeadWriter.moc"
