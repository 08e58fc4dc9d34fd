#include "proxy/TevHeadWriter.h"

#include <boost/version.hpp>

namespace {

namespace net = boost::asio;
namespace http = tev::http;

void appendVersion(std::string &out, unsigned version)
{
    out += "HTTP/";
    out += static_cast<char>('0' + version / 10);
    out += '.';
    out += static_cast<char>('0' + version % 10);
}

// Beast keeps each field as one line, "name: value\r\n", which its own
// serializer sends as it is; where the line is found whole it is copied
// with one append.
static_assert(BOOST_VERSION == 107400, "the field line layout is checked against Boost 1.74");

void appendFields(std::string &out, const http::fields &fields)
{
    for (const auto &field : fields) {
        const std::string_view name = field.name_string();
        const std::string_view value = field.value();
        if (name.data() + name.size() + 2 == value.data()) {
            out.append(name.data(), name.size() + value.size() + 4);
        } else {
            out.append(name);
            out += ": ";
            out.append(value);
            out += "\r\n";
        }
    }
    out += "\r\n";
}

} // namespace

void TevHeadWriter::append(std::string &out, const http::request_header<> &header)
{
    out.append(header.method_string());
    // Beast writes no separator before an empty target either.
    if (const std::string_view target = header.target(); !target.empty()) {
        out += ' ';
        out.append(target);
    }
    out += ' ';
    appendVersion(out, header.version());
    out += "\r\n";
    appendFields(out, header);
}

void TevHeadWriter::append(std::string &out, const http::response_header<> &header)
{
    appendVersion(out, header.version());
    const unsigned code = header.result_int();
    out += ' ';
    out += static_cast<char>('0' + code / 100);
    out += static_cast<char>('0' + (code / 10) % 10);
    out += static_cast<char>('0' + code % 10);
    out += ' ';
    out.append(header.reason());
    out += "\r\n";
    appendFields(out, header);
}

std::size_t TevHeadWriter::sendNow(tev::Socket &socket, const std::array<net::const_buffer, 2> &buffers,
                                   boost::system::error_code &ec)
{
    const std::size_t total = buffers[0].size() + buffers[1].size();
    std::size_t sent = 0;
    ec = {};
    while (sent < total) {
        const auto rest = remaining(buffers, sent);
        // One buffer goes out with send(), which the kernel takes more
        // cheaply than sendmsg() with its vector.
        sent += rest[1].size() == 0 ? socket.send(rest[0], 0, ec) : socket.send(rest, 0, ec);
        if (ec)
            break;
    }
    return sent;
}

std::array<net::const_buffer, 2> TevHeadWriter::remaining(const std::array<net::const_buffer, 2> &buffers,
                                                          std::size_t sent)
{
    if (sent < buffers[0].size())
        return {buffers[0] + sent, buffers[1]};
    return {net::const_buffer(), buffers[1] + (sent - buffers[0].size())};
}
