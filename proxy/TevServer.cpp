/*
 * Opens the listening sockets, deals accepted connections out to the io_contexts and tracks the
 * live sessions so that shutdown can wait for them. listen must succeed before startAccepting;
 * from then on a listener has either an accept or a pause timer outstanding, and accept and
 * pauseAccepting start one another until m_shuttingDown is set. The session map is guarded by
 * m_sessionsMutex, while the running listeners rely on being handled on one thread.
 */
#include "proxy/TevServer.h"

#include "proxy/TevHttpSession.h"
#include "proxy/TevLog.h"

#include <boost/asio/ip/v6_only.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

} // namespace

// contexts must hold at least one entry, since the acceptors are made on the first; the pointers
// are not owned. The proxies keep a reference to m_client, which is declared before m_proxies and
// so is destroyed after them.
TevServer::TevServer(std::vector<net::io_context *> contexts, Cache &cache, std::string staticRoot,
                     const std::array<std::string, 4> &proxyAddresses)
    : m_contexts(std::move(contexts))
    , m_static(std::move(staticRoot))
    , m_cacheRoutes(cache)
{
    for (const std::string &address : proxyAddresses)
        m_proxies.push_back(std::make_unique<TevReverseProxy>(address, m_client));
}

TevServer::~TevServer() = default;

bool TevServer::listen(const std::string &portText, std::string *error)
{
    char *end = nullptr;
    errno = 0;
    const long port = std::strtol(portText.c_str(), &end, 10);
    // The end pointer catches trailing text such as 80x, errno a number too large for long. Port 0
    // passes and lets the system choose.
    if (portText.empty() || *end != '\0' || errno != 0 || port < 0 || port > 65535) {
        *error = "listen tcp: address " + portText + ": invalid port";
        return false;
    }
    m_port = static_cast<unsigned short>(port);

    // Adds a listener only when the whole chain succeeded. After an error the remaining steps are
    // skipped, and the local acceptor closes its socket when it is destroyed.
    const auto bind = [this](const net::ip::address &address, boost::system::error_code &ec) {
        auto acceptor = std::make_unique<tcp::acceptor>(*m_contexts.front());
        const tcp::endpoint endpoint(address, m_port);
        acceptor->open(endpoint.protocol(), ec);
        if (!ec && address.is_v6())
            acceptor->set_option(net::ip::v6_only(true), ec);
        // Has to be set before bind to have an effect; it lets a restarted server bind while old
        // connections are still in TIME_WAIT.
        if (!ec)
            acceptor->set_option(net::socket_base::reuse_address(true), ec);
        if (!ec)
            acceptor->bind(endpoint, ec);
        if (!ec)
            acceptor->listen(net::socket_base::max_listen_connections, ec);
        if (!ec) {
            // With port 0 the first bind learns the real number here, and the second, for ::1,
            // then asks for the same one.
            m_port = acceptor->local_endpoint().port();
            Listener listener;
            listener.pause = std::make_unique<net::steady_timer>(acceptor->get_executor());
            listener.acceptor = std::move(acceptor);
            m_listeners.push_back(std::move(listener));
        }
    };

    boost::system::error_code ec;
    bind(net::ip::make_address("127.0.0.1"), ec);
    if (ec) {
        *error = "listen tcp 127.0.0.1:" + std::to_string(m_port) + ": bind: " + ec.message();
        return false;
    }
    // Without IPv6 on the machine only 127.0.0.1 serves; but when another
    // program holds [::1] at this port, pages reaching "localhost" over IPv6
    // would talk to it, so that is an error.
    bind(net::ip::make_address("::1"), ec);
    if (ec && ec != net::error::address_family_not_supported && ec.value() != EADDRNOTAVAIL) {
        *error = "listen tcp [::1]:" + std::to_string(m_port) + ": bind: " + ec.message();
        return false;
    }

    const std::string port_ = std::to_string(m_port);
    m_allowedHosts = {"localhost:" + port_, "127.0.0.1:" + port_, "[::1]:" + port_};
    // Clients leave the default HTTP port out of the Host header, so on port 80 the bare names
    // have to match as well.
    if (m_port == 80)
        m_allowedHosts.insert(m_allowedHosts.end(), {"localhost", "127.0.0.1", "[::1]"});
    return true;
}

// Pending handlers reach the listeners by index or reference, so m_listeners must not change once
// this has run.
void TevServer::startAccepting()
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        accept(i);
}

void TevServer::accept(std::size_t index)
{
    tcp::acceptor &acceptor = *m_listeners[index].acceptor;
    // The context is chosen before a client connects. With three contexts successive accepts use
    // 0, 1, 2, 0, and both listeners draw on the same counter.
    net::io_context &context = *m_contexts[m_nextContext++ % m_contexts.size()];
    acceptor.async_accept(context, [this, index](boost::system::error_code ec, tev::Socket socket) {
        if (m_shuttingDown || ec == net::error::operation_aborted)
            return;
        if (!ec) {
            m_listeners[index].pauseMs = 0;
            auto session = std::make_shared<TevHttpSession>(std::move(socket), *this);
            // Registered before it starts, so that a session that ends at once finds its entry to
            // remove.
            addSession(session);
            session->start();
        } else if (ec == net::error::no_descriptors || ec.value() == ENFILE) {
            return pauseAccepting(index, ec);
        }
        accept(index);
    });
}

// The waiting connection stays in the backlog, so accepting again at once
// fails again at once. Connections that end meanwhile free descriptors.
void TevServer::pauseAccepting(std::size_t index, const boost::system::error_code &ec)
{
    Listener &listener = m_listeners[index];
    if (listener.pauseMs == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (!listener.reported || now - *listener.reported >= kAcceptErrorLogEvery) {
            TevLog::line("http: Accept error: " + ec.message() + "; accepting again when descriptors are free");
            listener.reported = now;
        }
        listener.pauseMs = kAcceptPauseMs;
    } else {
        // Failures in a row wait 10, 20, 40, 80, 160, 320 and then 500 ms, where 640 is cut to the
        // limit.
        listener.pauseMs = std::min(listener.pauseMs * 2, kLongestAcceptPauseMs);
    }
    listener.pause->expires_after(std::chrono::milliseconds(listener.pauseMs));
    listener.pause->async_wait([this, index](boost::system::error_code ec) {
        if (m_shuttingDown || ec == net::error::operation_aborted)
            return;
        accept(index);
    });
}

bool TevServer::hostAllowed(std::string_view host) const
{
    // The allowed names are all lower case.
    for (const std::string &allowed : m_allowedHosts) {
        if (boost::beast::iequals(host, allowed))
            return true;
    }
    return false;
}

void TevServer::addSession(const std::shared_ptr<TevHttpSession> &session)
{
    std::lock_guard lock(m_sessionsMutex);
    // The weak pointer keeps no session alive; the raw pointer as key still finds the entry after
    // the weak one has expired.
    m_sessions.emplace(session.get(), session);
}

void TevServer::removeSession(TevHttpSession *session)
{
    std::lock_guard lock(m_sessionsMutex);
    m_sessions.erase(session);
    if (m_sessions.empty())
        m_sessionsGone.notify_all();
}

// Blocks the caller, so it must not run on the first io_context's thread: the closes posted to it
// could not run until this returned.
bool TevServer::shutdown(std::chrono::milliseconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    m_shuttingDown = true;
    for (Listener &listener : m_listeners) {
        // An acceptor must not be used from two threads at once, so its own thread closes it. The
        // handler refers to an element of m_listeners, so the server must live until it has run.
        net::post(listener.acceptor->get_executor(), [&listener] {
            boost::system::error_code ignored;
            listener.acceptor->close(ignored);
            listener.pause->cancel();
        });
    }
    // Strong references are collected under the lock but used after its release, because
    // removeSession takes the same mutex and a thread cannot lock it twice.
    std::vector<std::shared_ptr<TevHttpSession>> sessions;
    {
        std::lock_guard lock(m_sessionsMutex);
        for (auto &entry : m_sessions) {
            if (auto session = entry.second.lock())
                sessions.push_back(std::move(session));
        }
    }
    for (auto &session : sessions)
        session->closeIfIdle();
    // Dropped before the wait, or this vector would keep finished sessions alive through it.
    sessions.clear();

    std::unique_lock lock(m_sessionsMutex);
    return m_sessionsGone.wait_until(lock, until, [this] { return m_sessions.empty(); });
}
