#pragma once

#include "proxy/TevHttp.h"

#include <array>
#include <cstddef>
#include <string>

// Writes the head of an HTTP message (start line, fields, blank line) into a
// caller's buffer, byte for byte as Beast's serializer writes it, so that a
// message whose body is already in memory goes out with one gather write
// instead of through the serializer's buffer sequences. Messages with chunked
// bodies still go through the serializer. Pure functions, safe from any thread.
class TevHeadWriter
{
public:
    static void append(std::string &out, const tev::http::request_header<> &header);
    static void append(std::string &out, const tev::http::response_header<> &header);

    // Sends head and body on a non-blocking socket for as long as it takes
    // them. Returns the bytes sent; ec is would_block when the socket took
    // only some of them, or the failure.
    static std::size_t sendNow(tev::Socket &socket, const std::array<boost::asio::const_buffer, 2> &buffers,
                               boost::system::error_code &ec);
    // What remains of buffers after sent bytes.
    static std::array<boost::asio::const_buffer, 2> remaining(const std::array<boost::asio::const_buffer, 2> &buffers,
                                                              std::size_t sent);
};
