#include "proxy/TevProxyClient.h"

#include "proxy/TevAnswerHead.h"
#include "proxy/TevHeadWriter.h"
#include "proxy/TevParser.h"
#include "proxy/TevSocketReader.h"

#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Resolver = net::ip::basic_resolver<tcp, tev::Executor>;
using Clock = std::chrono::steady_clock;
using Timer = net::basic_waitable_timer<Clock, net::wait_traits<Clock>, tev::Executor>;

struct Connection
{
    std::unique_ptr<tev::TcpStream> plain;
    std::unique_ptr<beast::ssl_stream<tev::TcpStream>> tls;
    beast::flat_buffer buffer;
    std::string head; // of the request being written, kept for its capacity
    std::chrono::steady_clock::time_point idleSince;
    const void *context = nullptr; // the io_context that runs its handlers

    tev::TcpStream &tcp() { return tls ? beast::get_lowest_layer(*tls) : *plain; }

    template<class F>
    void visit(F &&f)
    {
        if (tls)
            f(*tls);
        else
            f(*plain);
    }
};

constexpr std::size_t kReadBufferBytes = 16 * 1024;

std::string errorText(const beast::error_code &ec)
{
    return ec == beast::error::timeout ? std::string("timeout awaiting response") : ec.message();
}

} // namespace

class TevProxyClient::Private
{
public:
    // What one io thread holds for one back-end.
    struct Backend
    {
        std::vector<std::unique_ptr<Connection>> idle;
        int active = 0; // exchanges running on this thread
    };

    // The idle connections of one io thread. Each thread keeps to its own
    // shard, so threads do not wait for each other's lock.
    struct Shard
    {
        const void *context = nullptr;
        std::mutex mutex;
        // By back-end. Entries are never removed, so an exchange keeps a
        // pointer to its own instead of looking it up again.
        std::unordered_map<std::string, Backend> backends;

        // The plain exchanges running on this thread, oldest first, share
        // one timer: all are given the same time, so they end in the order
        // they started, and a finished exchange leaves the list without a
        // timer operation. Used by the shard's own thread only, without the
        // lock.
        Exchange *oldest = nullptr;
        Exchange *newest = nullptr;
        std::optional<Timer> deadlineTimer; // made on the thread's first plain exchange
        bool deadlineTimerWaiting = false;
    };

    Private()
        : sslContext(ssl::context::tls_client)
    {
        sslContext.set_default_verify_paths();
        sslContext.set_verify_mode(ssl::verify_peer);
    }

    // Counts an exchange with the back-end key as running on this io thread
    // until finished() and returns an idle connection made on this thread,
    // or else a plain one from another thread, which the caller moves over;
    // nullptr when none. home and backend are set to this thread's shard
    // and its entry for the back-end, which finished() takes.
    //
    // Another thread's connection is only taken by an exchange that runs
    // alone on its thread: a thread whose own connections are all busy opens
    // one more, which it then keeps. Taking one over costs four system calls
    // each time, and under load the threads would otherwise pass their
    // connections back and forth without end.
    std::unique_ptr<Connection> take(const std::string &key, const void *context, Shard *&home, Backend *&backend)
    {
        home = &shardOf(context);
        bool alone = false;
        {
            std::lock_guard lock(home->mutex);
            backend = &home->backends[key];
            alone = ++backend->active == 1;
            if (auto conn = takeFrom(*backend, false))
                return conn;
        }
        if (!alone)
            return nullptr;
        for (Shard *other : allShards()) {
            if (other == home)
                continue;
            std::lock_guard lock(other->mutex);
            const auto it = other->backends.find(key);
            if (it == other->backends.end())
                continue;
            if (auto conn = takeFrom(it->second, true))
                return conn;
        }
        return nullptr;
    }

    // Ends what take() counted, and keeps conn, a connection of this
    // thread's, if given, for the next exchange with the back-end.
    void finished(Shard &home, Backend &backend, std::unique_ptr<Connection> conn = nullptr)
    {
        if (conn) {
            conn->tcp().expires_never();
            conn->idleSince = std::chrono::steady_clock::now();
        }
        std::lock_guard lock(home.mutex);
        --backend.active;
        if (conn && backend.idle.size() < kMaxIdlePerBackend)
            backend.idle.push_back(std::move(conn));
    }

    std::size_t idleCount()
    {
        std::size_t n = 0;
        for (Shard *shard : allShards()) {
            std::lock_guard lock(shard->mutex);
            for (const auto &entry : shard->backends)
                n += entry.second.idle.size();
        }
        return n;
    }

    ssl::context sslContext;

    Shard &shardOfThread(const void *context) { return shardOf(context); }

private:
    // The newest idle connection that has not idled too long; the caller
    // holds the shard's lock.
    static std::unique_ptr<Connection> takeFrom(Backend &backend, bool plainOnly)
    {
        auto &list = backend.idle;
        const auto oldest = std::chrono::steady_clock::now() - std::chrono::seconds(kIdleTimeoutSecs);
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [oldest](const auto &conn) { return conn->idleSince <= oldest; }),
                   list.end());
        for (std::size_t i = list.size(); i-- > 0;) {
            if (!plainOnly || !list[i]->tls) {
                std::unique_ptr<Connection> conn = std::move(list[i]);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return conn;
            }
        }
        return nullptr;
    }

    Shard &shardOf(const void *context)
    {
        thread_local const Private *cachedOwner = nullptr;
        thread_local const void *cachedContext = nullptr;
        thread_local Shard *cachedShard = nullptr;
        if (cachedOwner == this && cachedContext == context)
            return *cachedShard;
        std::lock_guard lock(shardsMutex);
        Shard *found = nullptr;
        for (const auto &shard : shards) {
            if (shard->context == context)
                found = shard.get();
        }
        if (!found) {
            shards.push_back(std::make_unique<Shard>());
            found = shards.back().get();
            found->context = context;
        }
        cachedOwner = this;
        cachedContext = context;
        cachedShard = found;
        return *found;
    }

    std::vector<Shard *> allShards()
    {
        std::lock_guard lock(shardsMutex);
        std::vector<Shard *> all;
        for (const auto &shard : shards)
            all.push_back(shard.get());
        return all;
    }

    std::mutex shardsMutex;
    std::vector<std::unique_ptr<Shard>> shards; // one per io thread, kept for the client's life
};

class TevProxyClient::Exchange : public BodySource, public std::enable_shared_from_this<Exchange>
{
public:
    Exchange(std::shared_ptr<Private> d, tev::Executor executor, std::shared_ptr<const Target> target,
             tev::Request &&request, std::string &&written, bool head, Callback callback)
        : d(std::move(d))
        , executor(std::move(executor))
        , context(&net::query(this->executor, net::execution::context))
        , target(std::move(target))
        , tls(this->target->tls)
        , request(std::move(request))
        , written(std::move(written))
        , head(head)
        , callback(std::move(callback))
    {
    }

    ~Exchange() override
    {
        stopDeadline();
        if (poolEntry)
            d->finished(*poolShard, *poolEntry);
    }

    void start()
    {
        conn = d->take(target->key, context, poolShard, poolEntry);
        if (conn && conn->context != context && !moveHere())
            conn.reset();
        if (conn) {
            reused = true;
            write();
        } else {
            connect();
        }
    }

    void readSome(Handler handler) override
    {
        chunkHandler = std::move(handler);
        if (!conn)
            return deliverChunk("connection closed", 0, false);
        if (!chunk)
            chunk = std::make_unique<char[]>(kChunkBytes);
        auto &body = chunkParser->get().body();
        body.data = chunk.get();
        body.size = kChunkBytes;
        conn->tcp().expires_after(std::chrono::seconds(kExchangeTimeoutSecs));
        conn->visit([this](auto &stream) {
            http::async_read_some(stream, conn->buffer, *chunkParser,
                                  [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                      self->onChunk(ec);
                                  });
        });
    }

private:
    // Hands the socket of a plain connection made on another io thread over
    // to this one.
    bool moveHere()
    {
        boost::system::error_code ec;
        tev::Socket old = conn->plain->release_socket();
        const tcp::endpoint local = old.local_endpoint(ec);
        const int fd = ec ? -1 : old.release(ec);
        if (fd < 0 || ec)
            return false;
        auto moved = std::make_unique<tev::TcpStream>(executor);
        moved->socket().assign(local.protocol(), fd, ec);
        if (ec) {
            ::close(fd);
            return false;
        }
        moved->socket().non_blocking(true, ec);
        conn->plain = std::move(moved);
        conn->context = context;
        return true;
    }

    // Plain connections read through a TevSocketReader, which spares the
    // read that would fail before the back-end has answered; TLS ones read
    // through the TLS stream.
    template<class F>
    void readWith(F &&f)
    {
        if (tls)
            return f(*conn->tls);
        reader.emplace(conn->plain->socket());
        f(*reader);
    }

    // A plain exchange is bounded by one deadline from its first write to its
    // answer (the stream's own time-outs would cost a timer operation per
    // read); TLS ones use the stream's time-outs.
    void startDeadline()
    {
        if (deadlineStarted)
            return; // a retry keeps the first deadline
        deadlineStarted = true;
        deadlineAt = Clock::now() + std::chrono::seconds(kExchangeTimeoutSecs);
        shard = &d->shardOfThread(context);
        deadlinePrev = shard->newest;
        deadlineNext = nullptr;
        if (shard->newest)
            shard->newest->deadlineNext = this;
        else
            shard->oldest = this;
        shard->newest = this;
        if (!shard->deadlineTimerWaiting)
            waitForDeadline(d, *shard, executor, deadlineAt);
    }

    void stopDeadline()
    {
        if (!shard)
            return;
        (deadlinePrev ? deadlinePrev->deadlineNext : shard->oldest) = deadlineNext;
        (deadlineNext ? deadlineNext->deadlinePrev : shard->newest) = deadlinePrev;
        shard = nullptr;
    }

    // The timer is only ever moved on when it fires, to the deadline of the
    // oldest exchange then running.
    static void waitForDeadline(const std::shared_ptr<Private> &d, Private::Shard &threadShard,
                                const tev::Executor &executor, Clock::time_point at)
    {
        if (!threadShard.deadlineTimer)
            threadShard.deadlineTimer.emplace(executor);
        threadShard.deadlineTimerWaiting = true;
        threadShard.deadlineTimer->expires_at(at);
        threadShard.deadlineTimer->async_wait(
            [weak = std::weak_ptr<Private>(d), list = &threadShard, executor](beast::error_code ec) {
                if (ec)
                    return; // the timer is gone with its client
                const auto owner = weak.lock();
                if (!owner)
                    return;
                list->deadlineTimerWaiting = false;
                const auto now = Clock::now();
                while (list->oldest && list->oldest->deadlineAt <= now) {
                    Exchange *due = list->oldest;
                    due->stopDeadline();
                    due->onDeadline();
                }
                if (list->oldest)
                    waitForDeadline(owner, *list, executor, list->oldest->deadlineAt);
            });
    }

    // The operation in progress ends with operation_aborted; its handler
    // reports the time-out.
    void onDeadline()
    {
        timedOut = true;
        if (conn) {
            boost::system::error_code ignored;
            conn->tcp().socket().close(ignored);
        }
    }

    std::string errorTextOf(const beast::error_code &ec) const
    {
        return errorText(timedOut ? beast::error_code(beast::error::timeout) : ec);
    }

    void connect()
    {
        reused = false;
        conn = std::make_unique<Connection>();
        conn->context = context;
        // Beast reads what the buffer has room for, at least 512 bytes: room
        // for a whole small answer saves a read call per 512 bytes.
        conn->buffer.reserve(kReadBufferBytes);
        if (tls) {
            conn->tls = std::make_unique<beast::ssl_stream<tev::TcpStream>>(executor, d->sslContext);
            boost::system::error_code ec;
            net::ip::make_address(target->host, ec);
            if (ec && !SSL_set_tlsext_host_name(conn->tls->native_handle(), target->host.c_str()))
                return fail("tls: cannot set the server name");
            conn->tls->set_verify_mode(ssl::verify_peer);
            conn->tls->set_verify_callback(ssl::host_name_verification(target->host));
        } else {
            conn->plain = std::make_unique<tev::TcpStream>(executor);
        }
        resolver = std::make_unique<Resolver>(executor);
        conn->tcp().expires_after(std::chrono::seconds(kExchangeTimeoutSecs));
        resolver->async_resolve(target->host, target->port,
                                [self = shared_from_this()](beast::error_code ec, Resolver::results_type results) {
            if (ec)
                return self->fail("dial tcp: lookup " + self->target->host + ": " + ec.message());
            self->conn->tcp().async_connect(results, [self](beast::error_code ec, const tcp::endpoint &) {
                if (ec)
                    return self->fail("dial tcp " + self->target->host + ":" + self->target->port + ": "
                                      + ec.message());
                boost::system::error_code ignored;
                self->conn->tcp().socket().set_option(tcp::no_delay(true), ignored);
                self->conn->tcp().socket().non_blocking(true, ignored);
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
        // A plain request is written here where the socket takes it whole,
        // sparing a trip through the io loop; the rest follows asynchronously.
        if (!tls) {
            conn->tcp().expires_never(); // the exchange's deadline bounds it
            startDeadline();
            if (!written.empty())
                return writeBuffers({net::buffer(written), net::const_buffer()});
            if (request.chunked())
                return writeSerialized();
            conn->head.clear();
            TevHeadWriter::append(conn->head, request);
            return writeBuffers({net::buffer(conn->head), net::buffer(request.body())});
        }
        conn->tcp().expires_after(std::chrono::seconds(kExchangeTimeoutSecs));
        if (!written.empty()) {
            return net::async_write(*conn->tls, net::buffer(written),
                                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                        if (ec)
                                            return self->retryOrFail(ec, false);
                                        self->readAnswer();
                                    });
        }
        conn->visit([this](auto &stream) {
            http::async_write(stream, request, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->retryOrFail(ec, false);
                self->readAnswer();
            });
        });
    }

    // Head and body on a plain connection, from buffers that live as long as
    // the exchange.
    void writeBuffers(const std::array<net::const_buffer, 2> &buffers)
    {
        beast::error_code ec;
        const std::size_t sent = TevHeadWriter::sendNow(conn->plain->socket(), buffers, ec);
        if (!ec)
            return readAnswer();
        if (ec != net::error::would_block)
            return retryOrFail(ec, false);
        net::async_write(conn->plain->socket(), TevHeadWriter::remaining(buffers, sent),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return self->retryOrFail(ec, false);
                             self->readAnswer();
                         });
    }

    void writeSerialized()
    {
        serializer = std::make_unique<http::request_serializer<http::string_body>>(request);
        beast::error_code ec;
        http::write(conn->plain->socket(), *serializer, ec);
        if (!ec)
            return readAnswer();
        if (ec != net::error::would_block)
            return retryOrFail(ec, false);
        http::async_write(conn->plain->socket(), *serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->retryOrFail(ec, false);
            self->readAnswer();
        });
    }

    // A plain answer (see TevAnswerHead) is read where it lies in the
    // buffer and handed on from there; any other, and one whose head did
    // not come whole with the first read, Beast's parser reads from the same
    // buffer on. Either way the same bytes give the same answer.
    void readAnswer()
    {
        if (head)
            return readHeader();
        readWith([this](auto &stream) {
            stream.async_read_some(conn->buffer.prepare(beast::read_size(conn->buffer, kReadBufferBytes)),
                                   [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                       self->onAnswerRead(ec, n);
                                   });
        });
    }

    void onAnswerRead(beast::error_code ec, std::size_t n)
    {
        if (ec) {
            const bool answered = conn->buffer.size() > 0;
            // As Beast's read reports a connection that ends before an answer.
            if (ec == net::error::eof)
                ec = answered ? beast::error_code(http::error::partial_message) : http::error::end_of_stream;
            return retryOrFail(ec, answered);
        }
        conn->buffer.commit(n);
        answerInPlace();
    }

    void answerInPlace()
    {
        const auto data = conn->buffer.data();
        const std::string_view text(static_cast<const char *>(data.data()), data.size());
        // Parsed anew after every read, so it needs no room in the exchange.
        TevAnswerHead head;
        switch (head.parse(text, kInPlaceBytes)) {
        case TevAnswerHead::Result::Declined:
            return readHeader();
        case TevAnswerHead::Result::NeedBody:
            return readBodyInPlace(head.wholeBytes());
        case TevAnswerHead::Result::Whole:
            break;
        }
        stopDeadline();
        const InPlaceAnswer answer{head, text.substr(head.headBytes(), head.wholeBytes() - head.headBytes())};
        // The connection is back in the pool before the client is answered,
        // or the client's next request, read on another io thread, could
        // find none and open another. The storage where the answer lies
        // stays here until the answer is handed on; the connection reads on
        // into this thread's spare storage, of the size it has grown to.
        // HTTP/1.1 with a length and no "close": the connection stays open,
        // unless the back-end sent more than was asked for.
        const bool reusable = conn->buffer.size() == head.wholeBytes();
        thread_local beast::flat_buffer spare; // empty between answers
        beast::flat_buffer answerBytes = std::move(spare);
        swap(conn->buffer, answerBytes);
        release(reusable);
        Callback done = std::move(callback);
        done({}, {}, nullptr, &answer);
        answerBytes.clear();
        spare = std::move(answerBytes);
    }

    // The whole answer fits the buffer's room (kInPlaceBytes), so the body
    // is read behind the head without moving it.
    void readBodyInPlace(std::size_t wholeBytes)
    {
        const std::size_t missing = wholeBytes - conn->buffer.size();
        readWith([this, missing](auto &stream) {
            stream.async_read_some(conn->buffer.prepare(missing),
                                   [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                       if (ec == net::error::eof)
                                           ec = http::error::partial_message;
                                       if (ec)
                                           return self->fail(self->errorTextOf(ec));
                                       self->conn->buffer.commit(n);
                                       self->answerInPlace();
                                   });
        });
    }

    void readHeader()
    {
        headerParser = std::make_unique<TevParser<false, http::empty_body>>();
        headerParser->header_limit(kMaxHeaderBytes);
        // No limit: large answers go on in chunks. (boost::none would refuse
        // every Content-Length in this Beast.)
        headerParser->body_limit(std::numeric_limits<std::uint64_t>::max());
        if (head)
            headerParser->skip(true);
        // What the buffer holds already is parsed here; Beast's read would
        // hand its result over through the io loop.
        while (conn->buffer.size() > 0 && !headerParser->is_header_done()) {
            beast::error_code ec;
            const std::size_t used = headerParser->put(conn->buffer.data(), ec);
            conn->buffer.consume(used);
            if (ec == http::error::need_more || (!ec && used == 0))
                break;
            if (ec)
                return onHeader(ec);
        }
        if (headerParser->is_header_done())
            return onHeader({});
        readWith([this](auto &stream) {
            http::async_read_header(stream, conn->buffer, *headerParser,
                                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                        self->onHeader(ec);
                                    });
        });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec)
            return retryOrFail(ec, headerParser->got_some());
        if (headerParser->is_done())
            return finish(tev::StringResponse(std::move(headerParser->release().base())), *headerParser);
        const auto length = headerParser->content_length();
        if (length && *length <= kWholeBodyBytes) {
            wholeParser = std::make_unique<TevParser<false, http::string_body>>(std::move(*headerParser));
            headerParser.reset();
            wholeParser->body_limit(kWholeBodyBytes);
            // A small body has mostly come with the header: taken from the
            // buffer here, it needs no read that would complete at once.
            while (!wholeParser->is_done() && conn->buffer.size() > 0) {
                const std::size_t used = wholeParser->put(conn->buffer.data(), ec);
                conn->buffer.consume(used);
                if (ec == http::error::need_more)
                    ec = {};
                if (ec)
                    return fail(errorTextOf(ec));
                if (used == 0)
                    break;
            }
            if (wholeParser->is_done())
                return finish(wholeParser->release(), *wholeParser);
            readWith([this](auto &stream) {
                http::async_read(stream, conn->buffer, *wholeParser,
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (ec)
                                         return self->fail(self->errorTextOf(ec));
                                     self->finish(self->wholeParser->release(), *self->wholeParser);
                                 });
            });
            return;
        }
        // Each chunk read has a deadline of its own from here on.
        stopDeadline();
        chunkParser = std::make_unique<TevParser<false, http::buffer_body>>(std::move(*headerParser));
        headerParser.reset();
        conn->buffer.reserve(kChunkBytes); // read as much as a chunk holds
        tev::StringResponse header(chunkParser->get().base());
        Callback done = std::move(callback);
        done({}, std::move(header), shared_from_this(), nullptr);
    }

    template<class Parser>
    void finish(tev::StringResponse response, const Parser &parser)
    {
        stopDeadline();
        release(parser.keep_alive() && !parser.need_eof());
        Callback done = std::move(callback);
        done({}, std::move(response), nullptr, nullptr);
    }

    void onChunk(beast::error_code ec)
    {
        if (ec == http::error::need_buffer)
            ec = {};
        if (ec) {
            conn.reset();
            return deliverChunk(errorText(ec), 0, false);
        }
        const std::size_t got = kChunkBytes - chunkParser->get().body().size;
        const bool last = chunkParser->is_done();
        if (got == 0 && !last)
            return readSome(std::move(chunkHandler));
        if (last)
            release(chunkParser->keep_alive() && !chunkParser->need_eof());
        deliverChunk({}, got, last);
    }

    void deliverChunk(const std::string &error, std::size_t size, bool last)
    {
        Handler handler = std::move(chunkHandler);
        handler(error, std::string_view(chunk ? chunk.get() : "", size), last);
    }

    // The exchange is done with the back-end. The connection goes back to
    // the pool only when nothing of the answer is left on it.
    void release(bool reusable)
    {
        std::unique_ptr<Connection> kept;
        if (reusable && conn->buffer.size() == 0)
            kept = std::move(conn);
        conn.reset();
        d->finished(*poolShard, *poolEntry, std::move(kept));
        poolEntry = nullptr;
    }

    void retryOrFail(const beast::error_code &ec, bool answered)
    {
        // An idle connection the back-end has closed meanwhile fails before
        // any answer; that is no fault of the back-end.
        if (reused && !answered && !retried && !timedOut) {
            retried = true;
            conn.reset();
            return connect();
        }
        fail(errorTextOf(ec));
    }

    void fail(const std::string &error)
    {
        stopDeadline();
        conn.reset();
        Callback done = std::move(callback);
        done(error.empty() ? std::string("unknown error") : error, {}, nullptr, nullptr);
    }

    std::shared_ptr<Private> d;
    const tev::Executor executor;
    const void *const context;
    const std::shared_ptr<const Target> target;
    const bool tls;
    tev::Request request;
    std::string written; // the request as written out, when it came so
    const bool head;
    Callback callback;
    Handler chunkHandler;
    std::unique_ptr<Connection> conn;
    // Made only where an answer is not read in place, so that an exchange
    // that is stays small.
    std::unique_ptr<Resolver> resolver;
    std::unique_ptr<http::request_serializer<http::string_body>> serializer;
    std::unique_ptr<TevParser<false, http::empty_body>> headerParser;
    std::unique_ptr<TevParser<false, http::string_body>> wholeParser;
    std::unique_ptr<TevParser<false, http::buffer_body>> chunkParser;
    std::unique_ptr<char[]> chunk;
    std::optional<TevSocketReader> reader;
    // While in the shard's list of deadlines.
    Private::Shard *shard = nullptr;
    Exchange *deadlinePrev = nullptr;
    Exchange *deadlineNext = nullptr;
    Clock::time_point deadlineAt;
    bool deadlineStarted = false;
    bool timedOut = false;
    // This thread's pool for the back-end, where take() counted the exchange
    // until release().
    Private::Shard *poolShard = nullptr;
    Private::Backend *poolEntry = nullptr;
    bool reused = false;
    bool retried = false;
};

TevProxyClient::Target::Target(bool tls, std::string host, std::string port)
    : tls(tls)
    , host(std::move(host))
    , port(std::move(port))
    , key(std::string(tls ? "https://" : "http://") + this->host + ":" + this->port)
{
}

TevProxyClient::TevProxyClient()
    : d(std::make_shared<Private>())
{
}

TevProxyClient::~TevProxyClient() = default;

void TevProxyClient::send(const tev::Executor &executor, const std::shared_ptr<const Target> &target,
                          tev::Request request, bool headRequest, Callback callback)
{
    std::make_shared<Exchange>(d, executor, target, std::move(request), std::string(), headRequest, std::move(callback))
        ->start();
}

void TevProxyClient::send(const tev::Executor &executor, const std::shared_ptr<const Target> &target,
                          std::string written, Callback callback)
{
    std::make_shared<Exchange>(d, executor, target, tev::Request(), std::move(written), false, std::move(callback))
        ->start();
}

std::size_t TevProxyClient::idleConnections() const
{
    return d->idleCount();
}
