#include "proxy/TevProxyClient.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

struct Connection
{
    std::unique_ptr<beast::tcp_stream> plain;
    std::unique_ptr<beast::ssl_stream<beast::tcp_stream>> tls;
    beast::flat_buffer buffer;
    std::chrono::steady_clock::time_point idleSince;

    beast::tcp_stream &tcp() { return tls ? beast::get_lowest_layer(*tls) : *plain; }

    template<class F>
    void visit(F &&f)
    {
        if (tls)
            f(*tls);
        else
            f(*plain);
    }
};

} // namespace

class TevProxyClient::Private
{
public:
    explicit Private(net::io_context &ioc)
        : ioc(ioc)
        , sslContext(ssl::context::tls_client)
    {
        sslContext.set_default_verify_paths();
        sslContext.set_verify_mode(ssl::verify_peer);
    }

    std::unique_ptr<Connection> take(const std::string &key)
    {
        std::lock_guard lock(mutex);
        auto it = idle.find(key);
        if (it == idle.end())
            return nullptr;
        const auto oldest = std::chrono::steady_clock::now() - std::chrono::seconds(kIdleTimeoutSecs);
        while (!it->second.empty()) {
            std::unique_ptr<Connection> conn = std::move(it->second.back());
            it->second.pop_back();
            if (conn->idleSince > oldest)
                return conn;
        }
        return nullptr;
    }

    void put(const std::string &key, std::unique_ptr<Connection> conn)
    {
        conn->tcp().expires_never();
        conn->idleSince = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex);
        auto &list = idle[key];
        if (list.size() < kMaxIdlePerBackend)
            list.push_back(std::move(conn));
    }

    net::io_context &ioc;
    ssl::context sslContext;
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Connection>>> idle;
};

class TevProxyClient::Exchange : public std::enable_shared_from_this<Exchange>
{
public:
    Exchange(std::shared_ptr<Private> d, bool tls, std::string host, std::string port, tev::Request request,
             bool head, Callback callback)
        : d(std::move(d))
        , tls(tls)
        , host(std::move(host))
        , port(std::move(port))
        , key((tls ? "https://" : "http://") + this->host + ":" + this->port)
        , request(std::move(request))
        , head(head)
        , callback(std::move(callback))
    {
    }

    void start()
    {
        conn = d->take(key);
        if (conn) {
            reused = true;
            write();
        } else {
            connect();
        }
    }

private:
    void connect()
    {
        reused = false;
        auto executor = net::make_strand(d->ioc);
        conn = std::make_unique<Connection>();
        if (tls) {
            conn->tls = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(executor, d->sslContext);
            boost::system::error_code ec;
            net::ip::make_address(host, ec);
            if (ec && !SSL_set_tlsext_host_name(conn->tls->native_handle(), host.c_str()))
                return fail("tls: cannot set the server name");
            conn->tls->set_verify_mode(ssl::verify_peer);
            conn->tls->set_verify_callback(ssl::host_name_verification(host));
        } else {
            conn->plain = std::make_unique<beast::tcp_stream>(executor);
        }
        resolver.emplace(executor);
        conn->tcp().expires_after(std::chrono::seconds(kExchangeTimeoutSecs));
        resolver->async_resolve(host, port, [self = shared_from_this()](beast::error_code ec,
                                                                         tcp::resolver::results_type results) {
            if (ec)
                return self->fail("dial tcp: lookup " + self->host + ": " + ec.message());
            self->conn->tcp().async_connect(results, [self](beast::error_code ec, const tcp::endpoint &) {
                if (ec)
                    return self->fail("dial tcp " + self->host + ":" + self->port + ": " + ec.message());
                if (!self->tls)
                    return self->write();
                self->conn->tls->async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
                    if (ec)
                        return self->fail("tls: " + ec.message());
                    self->write();
                });
            });
        });
    }

    void write()
    {
        conn->tcp().expires_after(std::chrono::seconds(kExchangeTimeoutSecs));
        conn->visit([this](auto &stream) {
            http::async_write(stream, request, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->retryOrFail(ec, false);
                self->read();
            });
        });
    }

    void read()
    {
        parser.emplace();
        parser->body_limit(kMaxResponseBytes);
        parser->header_limit(1024 * 1024);
        if (head)
            parser->skip(true);
        conn->visit([this](auto &stream) {
            http::async_read(stream, conn->buffer, *parser,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (ec)
                                     return self->retryOrFail(ec, self->parser->got_some());
                                 self->finish();
                             });
        });
    }

    void finish()
    {
        const bool reusable = parser->keep_alive() && !parser->need_eof() && conn->buffer.size() == 0;
        tev::StringResponse response = parser->release();
        if (reusable)
            d->put(key, std::move(conn));
        conn.reset();
        callback({}, std::move(response));
    }

    void retryOrFail(const beast::error_code &ec, bool answered)
    {
        // An idle connection the back-end has closed meanwhile fails before
        // any answer; that is no fault of the back-end.
        if (reused && !answered && !retried) {
            retried = true;
            conn.reset();
            return connect();
        }
        fail(ec == beast::error::timeout ? std::string("timeout awaiting response") : ec.message());
    }

    void fail(const std::string &error)
    {
        conn.reset();
        callback(error.empty() ? std::string("unknown error") : error, {});
    }

    std::shared_ptr<Private> d;
    const bool tls;
    const std::string host;
    const std::string port;
    const std::string key;
    tev::Request request;
    const bool head;
    Callback callback;
    std::unique_ptr<Connection> conn;
    std::optional<tcp::resolver> resolver;
    std::optional<http::response_parser<http::string_body>> parser;
    bool reused = false;
    bool retried = false;
};

TevProxyClient::TevProxyClient(net::io_context &ioc)
    : d(std::make_shared<Private>(ioc))
{
}

TevProxyClient::~TevProxyClient() = default;

void TevProxyClient::send(bool tls, const std::string &host, const std::string &port, tev::Request request,
                          bool headRequest, Callback callback)
{
    std::make_shared<Exchange>(d, tls, host, port, std::move(request), headRequest, std::move(callback))->start();
}

std::size_t TevProxyClient::idleConnections() const
{
    std::lock_guard lock(d->mutex);
    std::size_t n = 0;
    for (const auto &entry : d->idle)
        n += entry.second.size();
    return n;
}
