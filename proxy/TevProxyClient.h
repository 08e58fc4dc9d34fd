#pragma once

#include "proxy/TevHttp.h"

#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <string>

// The one outgoing HTTP client that the reverse proxies share. It keeps idle
// connections per back-end for reuse, never uses a proxy of its own (proxy
// variables of the environment are ignored), and checks the certificate chain
// against the system store and the host name for https. Safe from any thread.
class TevProxyClient
{
public:
    using Callback = std::function<void(const std::string &error, tev::StringResponse response)>;

    static constexpr int kExchangeTimeoutSecs = 180;
    static constexpr std::size_t kMaxResponseBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t kMaxIdlePerBackend = 64;
    static constexpr int kIdleTimeoutSecs = 90;

    explicit TevProxyClient(boost::asio::io_context &ioc);
    ~TevProxyClient();

    // callback runs once, on an io thread; error is empty on success. A
    // request that fails on a reused connection before any answer arrived is
    // sent again once on a new connection.
    void send(bool tls, const std::string &host, const std::string &port, tev::Request request,
              bool headRequest, Callback callback);

    std::size_t idleConnections() const;

private:
    class Private;
    class Exchange;
    std::shared_ptr<Private> d;
};
