#pragma once

#include "proxy/TevCacheRoutes.h"
#include "proxy/TevProxyClient.h"
#include "proxy/TevReverseProxy.h"
#include "proxy/TevStaticFiles.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Cache;
class TevHttpSession;

// The HTTP server of tev-server: listens on the loopback addresses only and
// refuses requests whose Host header is not a loopback name with its port, so
// that a web site cannot reach it through DNS rebinding. Each io_context
// given is run by one thread of its own; accepted connections are dealt out
// to them in turn, and a connection stays on its thread, so none of its work
// needs a lock or a hand-over between threads.
class TevServer
{
public:
    static constexpr int kReadTimeoutSecs = 180;
    static constexpr int kWriteTimeoutSecs = 180;
    static constexpr std::size_t kMaxHeaderBytes = 10u * 1024u * 1024u;
    static constexpr std::size_t kMaxBodyBytes = 32u * 1024u * 1024u;
    // Out of file descriptors, accepting pauses this long, doubling up to
    // the longest pause, until a connection is accepted again.
    static constexpr int kAcceptPauseMs = 10;
    static constexpr int kLongestAcceptPauseMs = 500;
    // A descriptor freed for a moment lets one connection in between pauses;
    // the log tells of running out once in this time, not at each such turn.
    static constexpr std::chrono::seconds kAcceptErrorLogEvery{60};

    TevServer(std::vector<boost::asio::io_context *> contexts, Cache &cache, std::string staticRoot,
              const std::array<std::string, 4> &proxyAddresses);
    ~TevServer();

    // Binds 127.0.0.1 and, where the system has it, ::1. false with the error text.
    bool listen(const std::string &port, std::string *error);
    void startAccepting();
    // Stops accepting, closes idle connections and waits for requests in
    // progress; false when connections remain at the deadline.
    bool shutdown(std::chrono::milliseconds deadline);

    unsigned short port() const { return m_port; }

    // For the sessions; callable from any thread.
    bool shuttingDown() const { return m_shuttingDown; }
    bool hostAllowed(std::string_view host) const;
    TevStaticFiles &staticFiles() { return m_static; }
    TevCacheRoutes &cacheRoutes() { return m_cacheRoutes; }
    const TevReverseProxy &proxy(int index) const { return *m_proxies[static_cast<std::size_t>(index)]; }
    void addSession(const std::shared_ptr<TevHttpSession> &session);
    void removeSession(TevHttpSession *session);

private:
    struct Listener
    {
        std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
        std::unique_ptr<boost::asio::steady_timer> pause;
        int pauseMs = 0; // 0: accepting normally
        std::optional<std::chrono::steady_clock::time_point> reported; // the last "Accept error" line
    };

    void accept(std::size_t index);
    void pauseAccepting(std::size_t index, const boost::system::error_code &ec);

    std::vector<boost::asio::io_context *> m_contexts;
    std::size_t m_nextContext = 0; // used on the acceptors' thread only
    TevStaticFiles m_static;
    TevCacheRoutes m_cacheRoutes;
    TevProxyClient m_client;
    std::vector<std::unique_ptr<TevReverseProxy>> m_proxies;
    std::vector<Listener> m_listeners; // handled on the first io_context's thread
    unsigned short m_port = 0;
    std::vector<std::string> m_allowedHosts;
    std::atomic<bool> m_shuttingDown{false};

    std::mutex m_sessionsMutex;
    std::condition_variable m_sessionsGone;
    std::unordered_map<TevHttpSession *, std::weak_ptr<TevHttpSession>> m_sessions;
};
