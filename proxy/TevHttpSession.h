#pragma once

#include "proxy/TevHttp.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TevServer;

// One client connection: reads requests one after another, routes them and
// writes the answers. Lives on its own strand; its request log line is written
// when an answer is sent. A failure inside a handler answers 500.
class TevHttpSession : public std::enable_shared_from_this<TevHttpSession>
{
public:
    TevHttpSession(boost::asio::ip::tcp::socket socket, TevServer &server);
    ~TevHttpSession();

    void start();
    // Closes the connection unless a request is being read or answered; that
    // one is answered first and the connection closed after it.
    void closeIfIdle();

private:
    void readHeader();
    void onHeader(boost::beast::error_code ec);
    void readBody();
    void onRequest(boost::beast::error_code ec);
    void handle();
    void route(tev::Request &request);
    void sendError(tev::http::status status, const char *text);
    void send(tev::Response response);
    template<class Body>
    void write(tev::http::response<Body> &&response);
    void onWritten(boost::beast::error_code ec, bool close);
    void close();

    boost::beast::tcp_stream m_stream;
    TevServer &m_server;
    boost::beast::flat_buffer m_buffer;
    std::optional<tev::http::request_parser<tev::http::string_body>> m_parser;
    std::string m_clientIp;
    bool m_busy = false;
    bool m_keepAlive = true;
    unsigned m_version = 11;
    bool m_head = false;
    std::string m_method;
    std::string m_logPath;
    std::chrono::steady_clock::time_point m_started;
};
