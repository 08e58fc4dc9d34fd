#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <string>
#include <string_view>
#include <variant>

// Message types shared by the parts of tev-server.
namespace tev {

namespace http = boost::beast::http;

// Every io_context is run by one thread; naming its executor type instead of
// the type-erased default spares a call through a table on every operation.
using Executor = boost::asio::io_context::executor_type;
using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;
using TcpStream = boost::beast::basic_stream<boost::asio::ip::tcp, Executor>;

using Request = http::request<http::string_body>;
using StringResponse = http::response<http::string_body>;
using FileResponse = http::response<http::file_body>;
using Response = std::variant<StringResponse, FileResponse>;

constexpr const char *kJsonType = "application/json; charset=utf-8";
constexpr const char *kTextType = "text/plain; charset=utf-8";

inline StringResponse textResponse(http::status status, std::string body, const char *contentType = kTextType)
{
    StringResponse res{status, 11};
    res.set(http::field::content_type, contentType);
    res.body() = std::move(body);
    res.prepare_payload();
    return res;
}

inline StringResponse notFound()
{
    return textResponse(http::status::not_found, "404 page not found");
}

inline StringResponse redirect(http::status status, const std::string &location)
{
    StringResponse res{status, 11};
    res.set(http::field::location, location);
    res.prepare_payload();
    return res;
}

} // namespace tev
