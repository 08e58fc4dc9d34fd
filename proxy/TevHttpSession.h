#pragma once

#include "proxy/TevHttp.h"
#include "proxy/TevParser.h"
#include "proxy/TevProxyClient.h"
#include "proxy/TevRequestHead.h"
#include "proxy/TevSocketReader.h"

#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TevServer;

// One client connection: reads requests one after another, routes them and
// writes the answers. Lives on the one thread of its io_context; its request
// log line is written when an answer is sent. A failure inside a handler
// answers 500. A proxied answer too large to hold is passed on as it
// arrives; when the back-end fails in the middle of it, the connection is
// ended, so the client never takes a cut answer for a whole one.
class TevHttpSession : public std::enable_shared_from_this<TevHttpSession>
{
public:
    TevHttpSession(tev::Socket socket, TevServer &server);
    ~TevHttpSession();

    void start();
    // Closes the connection unless a request is being read or answered; that
    // one is answered first and the connection closed after it.
    void closeIfIdle();

private:
    void readHeader();
    void onRead(boost::beast::error_code ec, std::size_t bytes);
    void readWithParser();
    bool forwardInPlace();
    void onHeader(boost::beast::error_code ec);
    void readBody();
    void onRequest(boost::beast::error_code ec);
    void handle();
    void route(tev::Request &request);
    void onProxied(tev::StringResponse &&response, std::shared_ptr<TevProxyClient::BodySource> rest,
                   const TevProxyClient::InPlaceAnswer *inPlace);
    void sendError(tev::http::status status, const char *text);
    void send(tev::Response response);
    template<class Body>
    void prepare(tev::http::response<Body> &response);
    template<class Body>
    void write(tev::http::response<Body> &&response);
    void logRequest(int status);
    void writeWhole(tev::StringResponse &&response);
    void sendInPlace(const TevProxyClient::InPlaceAnswer &answer);
    void sendStream(tev::StringResponse header, std::shared_ptr<TevProxyClient::BodySource> source);
    void pumpBody();
    void onChunkWritten(boost::beast::error_code ec, bool last);
    void abort();
    void onWritten(boost::beast::error_code ec, bool close);
    void close();
    void setDeadline(int seconds);
    void clearDeadline() { m_deadline = Clock::time_point::max(); }
    void onDeadline(boost::beast::error_code ec);

    using Clock = std::chrono::steady_clock;

    tev::TcpStream m_stream;
    TevSocketReader m_reader; // requests are read through it
    // The read and write time-outs. Moving the deadline is only a store; the
    // timer, once waiting, looks at it when it fires and waits on as needed,
    // so a request costs no timer operations.
    boost::asio::basic_waitable_timer<Clock, boost::asio::wait_traits<Clock>, tev::Executor> m_timer;
    Clock::time_point m_deadline = Clock::time_point::max();
    bool m_timerWaiting = false;
    TevServer &m_server;
    boost::beast::flat_buffer m_buffer;
    std::optional<TevParser<true, tev::http::string_body>> m_parser; // unless read in place
    TevRequestHead m_requestHead;
    std::string m_clientIp;
    bool m_busy = false;
    bool m_keepAlive = true;
    unsigned m_version = 11;
    bool m_head = false;
    std::string m_out; // the head of the answer being written, kept for its capacity
    std::string m_method;
    std::string m_logPath;
    std::chrono::steady_clock::time_point m_started;

    // While a streamed answer is written.
    std::shared_ptr<TevProxyClient::BodySource> m_source;
    std::unique_ptr<tev::http::response<tev::http::buffer_body>> m_streamed;
    std::optional<tev::http::response_serializer<tev::http::buffer_body>> m_serializer;
};
