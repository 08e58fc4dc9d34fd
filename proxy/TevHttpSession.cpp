#include "proxy/TevHttpSession.h"

#include "proxy/TevAnswerHead.h"
#include "proxy/TevHeadWriter.h"
#include "proxy/TevLog.h"
#include "proxy/TevRouter.h"
#include "proxy/TevServer.h"
#include "proxy/TevText.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/socket_base.hpp>
#include <boost/beast/core/read_size.hpp>

#include <array>
#include <exception>
#include <type_traits>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = tev::http;

constexpr std::size_t kReadBufferBytes = 8 * 1024;
constexpr std::size_t kCopiedBodyBytes = 4 * 1024;

} // namespace

TevHttpSession::TevHttpSession(tev::Socket socket, TevServer &server)
    : m_stream(std::move(socket))
    , m_reader(m_stream.socket())
    , m_timer(m_stream.get_executor())
    , m_server(server)
{
    boost::system::error_code ec;
    const auto endpoint = m_stream.socket().remote_endpoint(ec);
    if (!ec)
        m_clientIp = endpoint.address().to_string();
    m_stream.socket().set_option(net::ip::tcp::no_delay(true), ec);
    // Answers are written at once where the socket takes them (see write()).
    m_stream.socket().non_blocking(true, ec);
    // Beast reads what the buffer has room for: a request in one call.
    m_buffer.reserve(kReadBufferBytes);
}

TevHttpSession::~TevHttpSession()
{
    m_server.removeSession(this);
}

void TevHttpSession::start()
{
    net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->readHeader(); });
}

void TevHttpSession::closeIfIdle()
{
    net::post(m_stream.get_executor(), [self = shared_from_this()] {
        if (!self->m_busy && self->m_buffer.size() == 0 && !(self->m_parser && self->m_parser->got_some()))
            self->close();
    });
}

// A plain request to a proxied path (see TevRequestHead) is read where it
// lies in the buffer and passed on from there; any other, and one not whole
// with the first read, Beast's parser reads from the same buffer on. Either
// way the same bytes give the same answer.
void TevHttpSession::readHeader()
{
    if (m_server.shuttingDown())
        return close();
    m_parser.reset();
    setDeadline(TevServer::kReadTimeoutSecs);
    if (m_buffer.size() > 0)
        return onRead({}, 0);
    m_reader.async_read_some(m_buffer.prepare(beast::read_size(m_buffer, kReadBufferBytes)),
                             [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                 self->onRead(ec, n);
                             });
}

void TevHttpSession::onRead(beast::error_code ec, std::size_t bytes)
{
    // Nothing was read before, so a connection ending here ends between
    // requests, as Beast's read reports it.
    if (ec == net::error::eof)
        ec = http::error::end_of_stream;
    if (ec)
        return onRequest(ec);
    m_buffer.commit(bytes);
    if (!forwardInPlace())
        readWithParser();
}

void TevHttpSession::readWithParser()
{
    m_parser.emplace();
    m_parser->header_limit(TevServer::kMaxHeaderBytes);
    m_parser->body_limit(TevServer::kMaxBodyBytes);
    // What the buffer holds is parsed here; Beast's read would hand its
    // result over through the io loop.
    while (m_buffer.size() > 0 && !m_parser->is_header_done()) {
        beast::error_code ec;
        const std::size_t used = m_parser->put(m_buffer.data(), ec);
        m_buffer.consume(used);
        if (ec == http::error::need_more || (!ec && used == 0))
            break;
        if (ec)
            return onHeader(ec);
    }
    if (m_parser->is_header_done())
        return onHeader({});
    http::async_read_header(m_reader, m_buffer, *m_parser,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
}

// Only a request that route() would hand to a proxy as it is goes on from
// here; the checks come before anything is changed, so a declined request is
// read by the full parser as if this had not been tried.
bool TevHttpSession::forwardInPlace()
{
    const auto data = m_buffer.data();
    const std::string_view text(static_cast<const char *>(data.data()), data.size());
    if (m_requestHead.parse(text, TevServer::kMaxBodyBytes) != TevRequestHead::Result::Whole
        || !m_server.hostAllowed(m_requestHead.host()))
        return false;
    const std::string_view target = m_requestHead.target();
    const std::string_view rawPath = target.substr(0, target.find('?'));
    const std::optional<std::string> path = TevText::percentDecode(rawPath);
    if (!path)
        return false;
    const TevRouter::Match match = TevRouter::match(m_requestHead.method(), *path);
    if (match.target != TevRouter::Target::Proxy)
        return false;

    m_busy = true;
    m_started = std::chrono::steady_clock::now();
    m_method.assign(m_requestHead.method());
    m_logPath.assign(rawPath);
    m_keepAlive = m_requestHead.keepAlive();
    m_version = m_requestHead.version();
    m_head = false;
    // The views stay valid until the buffer is next read into, which is not
    // before the request is written out: that comes first in forward(), and
    // an answer given at once (a 502) may start the next read.
    m_buffer.consume(m_requestHead.wholeBytes());
    try {
        m_server.proxy(match.proxyIndex)
            .forward(m_stream.get_executor(), m_requestHead, m_clientIp,
                     [self = shared_from_this()](tev::StringResponse &&response,
                                                 std::shared_ptr<TevProxyClient::BodySource> rest,
                                                 const TevProxyClient::InPlaceAnswer *inPlace) {
                         self->onProxied(std::move(response), std::move(rest), inPlace);
                     });
    } catch (const std::exception &e) {
        TevLog::line(std::string("[Recovery] panic recovered: ") + e.what());
        sendError(http::status::internal_server_error, "500 internal server error");
    }
    return true;
}

void TevHttpSession::onHeader(beast::error_code ec)
{
    if (ec)
        return onRequest(ec);
    m_busy = true;
    m_started = std::chrono::steady_clock::now();
    const auto &header = m_parser->get();
    m_method = std::string(header.method_string());
    const std::string_view target = header.target();
    m_logPath = std::string(target.substr(0, target.find('?')));
    m_keepAlive = header.keep_alive();
    m_version = header.version();
    m_head = header.method() == http::verb::head;

    if (const auto length = m_parser->content_length(); length && *length > TevServer::kMaxBodyBytes) {
        m_keepAlive = false;
        return sendError(http::status::payload_too_large, "413 request body too large");
    }
    if (TevText::iequals(header[http::field::expect], "100-continue") && !m_parser->is_done()) {
        auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, m_version);
        setDeadline(TevServer::kWriteTimeoutSecs);
        return http::async_write(m_stream, *interim,
                                 [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                                     self->setDeadline(TevServer::kReadTimeoutSecs);
                                     if (ec)
                                         return self->close();
                                     self->readBody();
                                 });
    }
    // A request without a body is complete; an asynchronous read of nothing
    // would only cost a trip through the io loop.
    if (m_parser->is_done())
        return handle();
    readBody();
}

void TevHttpSession::readBody()
{
    http::async_read(m_reader, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
}

void TevHttpSession::onRequest(beast::error_code ec)
{
    clearDeadline();
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted || ec == beast::error::timeout
        || ec == net::error::connection_reset || ec == net::error::eof)
        return close();
    if (ec) {
        if (!m_busy) {
            m_busy = true;
            m_started = std::chrono::steady_clock::now();
            m_method = "-";
            m_logPath = "-";
        }
        m_keepAlive = false;
        if (ec == http::error::body_limit)
            return sendError(http::status::payload_too_large, "413 request body too large");
        if (ec == http::error::header_limit)
            return sendError(http::status::request_header_fields_too_large, "431 request header fields too large");
        return sendError(http::status::bad_request, "400 Bad Request");
    }
    handle();
}

void TevHttpSession::handle()
{
    tev::Request request = m_parser->release();
    if (!m_server.hostAllowed(request[http::field::host]))
        return sendError(http::status::forbidden, "403 host not allowed");
    try {
        route(request);
    } catch (const std::exception &e) {
        TevLog::line(std::string("[Recovery] panic recovered: ") + e.what());
        sendError(http::status::internal_server_error, "500 internal server error");
    }
}

void TevHttpSession::route(tev::Request &request)
{
    const std::string_view target = request.target();
    const std::size_t question = target.find('?');
    const std::string_view rawPath = target.substr(0, question);
    const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    const std::optional<std::string> path = TevText::percentDecode(rawPath);
    if (!path || rawPath.empty() || rawPath.front() != '/')
        return sendError(http::status::bad_request, "400 Bad Request");

    const TevRouter::Match match = TevRouter::match(request.method_string(), *path);
    switch (match.target) {
    case TevRouter::Target::NotFound:
        return send(tev::notFound());
    case TevRouter::Target::Redirect: {
        std::string location = TevText::escapePath(match.location);
        if (!query.empty())
            location += "?" + std::string(query);
        return send(tev::redirect(static_cast<http::status>(match.redirectStatus), location));
    }
    case TevRouter::Target::Static:
        return send(m_server.staticFiles().serve(rawPath, match.rest, m_head,
                                                 request[http::field::if_modified_since]));
    case TevRouter::Target::CacheSet:
        return send(m_server.cacheRoutes().set(request));
    case TevRouter::Target::CacheGet:
        return send(m_server.cacheRoutes().get(query));
    case TevRouter::Target::Proxy:
        m_server.proxy(match.proxyIndex)
            .forward(m_stream.get_executor(), std::move(request), m_clientIp,
                     [self = shared_from_this()](tev::StringResponse &&response,
                                                 std::shared_ptr<TevProxyClient::BodySource> rest,
                                                 const TevProxyClient::InPlaceAnswer *inPlace) {
                         self->onProxied(std::move(response), std::move(rest), inPlace);
                     });
        return;
    }
}

void TevHttpSession::onProxied(tev::StringResponse &&response, std::shared_ptr<TevProxyClient::BodySource> rest,
                               const TevProxyClient::InPlaceAnswer *inPlace)
{
    if (inPlace)
        sendInPlace(*inPlace);
    else if (rest)
        sendStream(std::move(response), std::move(rest));
    else
        send(std::move(response));
}

void TevHttpSession::sendError(http::status status, const char *text)
{
    send(tev::textResponse(status, text));
}

void TevHttpSession::send(tev::Response response)
{
    std::visit([this](auto &&res) { write(std::move(res)); }, std::move(response));
}

template<class Body>
void TevHttpSession::prepare(http::response<Body> &response)
{
    response.version(m_version);
    response.keep_alive(m_keepAlive && !m_server.shuttingDown());
    logRequest(response.result_int());
}

void TevHttpSession::logRequest(int status)
{
    const auto elapsed = std::chrono::round<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_started);
    TevLog::request(status, elapsed, m_clientIp, m_method, m_logPath);
}

template<class Body>
void TevHttpSession::write(http::response<Body> &&response)
{
    if (m_head && response.result() != http::status::not_modified)
        response.body() = {};
    prepare(response);

    // Most answers fit in the socket's send buffer: written here, they need
    // no trip through the io loop. Whatever the socket does not take at once
    // follows asynchronously.
    if constexpr (std::is_same_v<Body, http::string_body>) {
        if (!response.chunked())
            return writeWhole(std::move(response));
    }
    auto message = std::make_shared<http::response<Body>>(std::move(response));
    auto serializer = std::make_shared<http::response_serializer<Body>>(*message);
    beast::error_code ec;
    http::write(m_stream.socket(), *serializer, ec);
    if (ec != net::error::would_block)
        return onWritten(ec, message->need_eof());
    setDeadline(TevServer::kWriteTimeoutSecs);
    http::async_write(m_stream, *serializer,
                      [self = shared_from_this(), message, serializer](beast::error_code ec, std::size_t) {
                          self->onWritten(ec, message->need_eof());
                      });
}

void TevHttpSession::writeWhole(tev::StringResponse &&response)
{
    m_out.clear();
    TevHeadWriter::append(m_out, response);
    const bool needEof = response.need_eof();
    // A small body is copied behind the head, so the answer is one buffer.
    std::string &body = response.body();
    if (body.size() <= kCopiedBodyBytes) {
        m_out += body;
        body.clear();
    }
    std::array<net::const_buffer, 2> buffers{net::buffer(m_out), net::buffer(body)};
    beast::error_code ec;
    const std::size_t sent = TevHeadWriter::sendNow(m_stream.socket(), buffers, ec);
    if (ec != net::error::would_block)
        return onWritten(ec, needEof);
    // A short body lives inside its string, so its buffer is taken again
    // once the message has moved.
    auto message = std::make_shared<tev::StringResponse>(std::move(response));
    buffers[1] = net::buffer(message->body());
    setDeadline(TevServer::kWriteTimeoutSecs);
    net::async_write(m_stream, TevHeadWriter::remaining(buffers, sent),
                     [self = shared_from_this(), message, needEof](beast::error_code ec, std::size_t) {
                         self->onWritten(ec, needEof);
                     });
}

// The answer goes out as prepare() and writeWhole() would write it once
// parsed and adapted, but straight from the back-end's bytes. It never
// answers a HEAD request, which is read by the full parser.
void TevHttpSession::sendInPlace(const TevProxyClient::InPlaceAnswer &answer)
{
    const bool keepAlive = m_keepAlive && !m_server.shuttingDown();
    logRequest(static_cast<int>(answer.head.status()));
    m_out.clear();
    answer.head.appendAdapted(m_out, m_version, keepAlive);
    m_out.append(answer.body);
    const std::array<net::const_buffer, 2> buffers{net::buffer(m_out), net::const_buffer()};
    beast::error_code ec;
    const std::size_t sent = TevHeadWriter::sendNow(m_stream.socket(), buffers, ec);
    if (ec != net::error::would_block)
        return onWritten(ec, !keepAlive);
    setDeadline(TevServer::kWriteTimeoutSecs);
    net::async_write(m_stream, net::buffer(m_out) + sent,
                     [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                         self->onWritten(ec, !keepAlive);
                     });
}

void TevHttpSession::sendStream(tev::StringResponse header, std::shared_ptr<TevProxyClient::BodySource> source)
{
    m_streamed = std::make_unique<http::response<http::buffer_body>>(std::move(header.base()));
    if (!m_streamed->has_content_length()) {
        if (m_version >= 11)
            m_streamed->chunked(true);
        else
            m_keepAlive = false; // the end of the connection marks the end of the body
    }
    prepare(*m_streamed);
    m_streamed->body().data = nullptr;
    m_streamed->body().more = true;
    m_source = std::move(source);
    m_serializer.emplace(*m_streamed);
    setDeadline(TevServer::kWriteTimeoutSecs);
    http::async_write_header(m_stream, *m_serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->clearDeadline();
        if (ec)
            return self->abort();
        self->pumpBody();
    });
}

void TevHttpSession::pumpBody()
{
    m_source->readSome([self = shared_from_this()](const std::string &error, std::string_view chunk, bool last) {
        if (!error.empty()) {
            TevLog::line("http: proxy error: " + error);
            return self->abort();
        }
        auto &body = self->m_streamed->body();
        body.data = chunk.empty() ? nullptr : const_cast<char *>(chunk.data());
        body.size = chunk.size();
        body.more = !last;
        self->setDeadline(TevServer::kWriteTimeoutSecs);
        http::async_write(self->m_stream, *self->m_serializer, [self, last](beast::error_code ec, std::size_t) {
            self->onChunkWritten(ec, last);
        });
    });
}

void TevHttpSession::onChunkWritten(beast::error_code ec, bool last)
{
    clearDeadline();
    if (ec == http::error::need_buffer)
        ec = {};
    if (ec)
        return abort();
    if (!last)
        return pumpBody();
    const bool needEof = m_streamed->need_eof();
    m_serializer.reset();
    m_streamed.reset();
    m_source.reset();
    onWritten({}, needEof);
}

// Ends the connection in the middle of an answer. With a length or chunks
// the client sees the answer is cut; without either, only a reset tells.
void TevHttpSession::abort()
{
    if (m_streamed && !m_streamed->has_content_length() && !m_streamed->chunked()) {
        boost::system::error_code ignored;
        m_stream.socket().set_option(net::socket_base::linger(true, 0), ignored);
    }
    m_serializer.reset();
    m_streamed.reset();
    m_source.reset();
    m_busy = false;
    m_keepAlive = false;
    boost::system::error_code ignored;
    m_stream.socket().close(ignored);
    m_timer.cancel();
}

void TevHttpSession::onWritten(beast::error_code ec, bool close)
{
    clearDeadline();
    m_busy = false;
    if (ec || close || !m_keepAlive || m_server.shuttingDown())
        return this->close();
    readHeader();
}

void TevHttpSession::close()
{
    boost::system::error_code ignored;
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    m_stream.socket().close(ignored);
    m_timer.cancel();
}

void TevHttpSession::setDeadline(int seconds)
{
    m_deadline = Clock::now() + std::chrono::seconds(seconds);
    if (m_timerWaiting)
        return;
    m_timerWaiting = true;
    m_timer.expires_at(m_deadline);
    m_timer.async_wait([self = shared_from_this()](beast::error_code ec) { self->onDeadline(ec); });
}

void TevHttpSession::onDeadline(beast::error_code ec)
{
    m_timerWaiting = false;
    if (ec == net::error::operation_aborted || !m_stream.socket().is_open() || m_deadline == Clock::time_point::max())
        return;
    if (Clock::now() < m_deadline) {
        m_timerWaiting = true;
        m_timer.expires_at(m_deadline);
        m_timer.async_wait([self = shared_from_this()](beast::error_code ec) { self->onDeadline(ec); });
        return;
    }
    // The read or write in progress ends with operation_aborted, and its
    // handler ends the connection.
    boost::system::error_code ignored;
    m_stream.socket().close(ignored);
}
