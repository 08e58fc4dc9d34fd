#pragma once

#include "proxy/TevHttp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TevAnswerHead;

// The one outgoing HTTP client that the reverse proxies share. It keeps idle
// connections per back-end and io thread for reuse, never uses a proxy of its
// own (proxy variables of the environment are ignored), and checks the
// certificate chain against the system store and the host name for https.
// Safe from any thread.
class TevProxyClient
{
public:
    // The body of an answer too large to hold whole, handed on in chunks as
    // the back-end sends them.
    class BodySource
    {
    public:
        // error is empty unless the back-end failed before the end of the
        // body; chunk stays valid until the next readSome(); last: the body
        // is complete.
        using Handler = std::function<void(const std::string &error, std::string_view chunk, bool last)>;

        virtual ~BodySource() = default;
        // One read at a time; handler runs on the executor given to send().
        virtual void readSome(Handler handler) = 0;
    };

    // A whole answer read where it lies in the connection's buffer (see
    // TevAnswerHead). The views hold only while the callback runs.
    struct InPlaceAnswer
    {
        const TevAnswerHead &head;
        std::string_view body;
    };

    // callback: error is empty on success. With inPlace, that is the whole
    // answer and response is empty. Otherwise, without rest, response holds
    // the whole answer; with rest, response holds the header and rest the body.
    using Callback = std::function<void(const std::string &error, tev::StringResponse &&response,
                                        std::shared_ptr<BodySource> rest, const InPlaceAnswer *inPlace)>;

    // A back-end as send() takes it: made once and shared by its exchanges.
    struct Target
    {
        Target(bool tls, std::string host, std::string port);

        const bool tls;
        const std::string host;
        const std::string port;
        const std::string key; // the name of its idle connections
    };

    static constexpr int kExchangeTimeoutSecs = 180;
    static constexpr std::size_t kMaxHeaderBytes = 1024 * 1024;
    // Answers of a known length up to this size are read whole before they
    // are handed on; larger ones and those of unknown length go in chunks.
    static constexpr std::size_t kWholeBodyBytes = 1024 * 1024;
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    // Answers up to this size, head and body, may be read in place.
    static constexpr std::size_t kInPlaceBytes = 16 * 1024;
    static constexpr std::size_t kMaxIdlePerBackend = 64;
    static constexpr int kIdleTimeoutSecs = 90;

    TevProxyClient();
    ~TevProxyClient();

    // callback runs once, on executor, which must be that of an io_context
    // run by one thread. A request that fails on a reused connection before
    // any answer arrived is sent again once on a new connection.
    void send(const tev::Executor &executor, const std::shared_ptr<const Target> &target, tev::Request request,
              bool headRequest, Callback callback);
    // The same for a request already written out, head and body.
    void send(const tev::Executor &executor, const std::shared_ptr<const Target> &target, std::string written,
              Callback callback);

    std::size_t idleConnections() const;

private:
    class Private;
    class Exchange;
    std::shared_ptr<Private> d;
};
