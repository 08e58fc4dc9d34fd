#include "proxy/TevFieldLine.h"

#include <boost/beast/core/string.hpp>

#include <array>
#include <charconv>
#include <cstring>

namespace {

enum CharClass : unsigned char {
    kToken = 1,   // RFC 7230 tchar, as the full parser takes it
    kText = 2,    // visible ASCII, blank and tab
    kVisible = 4, // visible ASCII
};

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0x21; c < 0x7f; ++c)
        classes[c] = kText | kVisible;
    classes[' '] = classes['\t'] = kText;
    for (const char c : std::string_view("!#$%&'*+-.^_`|~0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        classes[static_cast<unsigned char>(c)] |= kToken;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

bool is(char c, CharClass charClass)
{
    return (kClasses[static_cast<unsigned char>(c)] & charClass) != 0;
}

bool allOf(std::string_view text, CharClass charClass)
{
    for (const char c : text) {
        if (!is(c, charClass))
            return false;
    }
    return true;
}

} // namespace

bool TevFieldLine::visible(char c)
{
    return is(c, kVisible);
}

bool TevFieldLine::visible(std::string_view text)
{
    return allOf(text, kVisible);
}

bool TevFieldLine::plainText(std::string_view text)
{
    return allOf(text, kText);
}

TevFieldLine::Next TevFieldLine::read(const char *&p, const char *end)
{
    if (end - p < 2)
        return Next::Declined;
    if (p[0] == '\r' && p[1] == '\n') {
        p += 2;
        return Next::EndOfHead;
    }
    const char *const begin = p;
    const auto *cr = static_cast<const char *>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
    if (!cr || cr + 1 == end || cr[1] != '\n')
        return Next::Declined;
    const char *q = begin;
    while (q < cr && is(*q, kToken))
        ++q;
    name = std::string_view(begin, static_cast<std::size_t>(q - begin));
    if (name.empty() || cr - q < 3 || q[0] != ':' || q[1] != ' ')
        return Next::Declined;
    value = std::string_view(q + 2, static_cast<std::size_t>(cr - q - 2));
    if (!is(value.front(), kVisible) || !is(value.back(), kVisible) || !allOf(value, kText))
        return Next::Declined;
    p = cr + 2;
    line = std::string_view(begin, static_cast<std::size_t>(p - begin));
    return Next::Field;
}

bool TevFieldLine::length(std::string_view value, std::uint64_t &length)
{
    if (value.size() > 12)
        return false;
    const auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    return ec == std::errc() && last == value.data() + value.size();
}

// A field named "close" is one a Connection field may name.
TevFieldLine::Kind TevFieldLine::kind() const
{
    using boost::beast::iequals;
    switch (name.size()) {
    case 2:
        return iequals(name, "te") ? Kind::HopByHop : Kind::Plain;
    case 4:
        return iequals(name, "host") ? Kind::Host : Kind::Plain;
    case 5:
        return iequals(name, "close") ? Kind::RequestOption : Kind::Plain;
    case 6:
        return iequals(name, "expect") ? Kind::RequestOption : Kind::Plain;
    case 7:
        return iequals(name, "trailer") || iequals(name, "upgrade") ? Kind::HopByHop : Kind::Plain;
    case 10:
        if (iequals(name, "connection"))
            return Kind::Connection;
        return iequals(name, "keep-alive") ? Kind::KeepAlive : Kind::Plain;
    case 14:
        return iequals(name, "content-length") ? Kind::ContentLength : Kind::Plain;
    case 15:
        return iequals(name, "x-forwarded-for") ? Kind::ForwardedFor : Kind::Plain;
    case 16:
        return iequals(name, "proxy-connection") ? Kind::HopByHop : Kind::Plain;
    case 17:
        return iequals(name, "transfer-encoding") ? Kind::HopByHop : Kind::Plain;
    case 18:
        return iequals(name, "proxy-authenticate") ? Kind::HopByHop : Kind::Plain;
    case 19:
        return iequals(name, "proxy-authorization") ? Kind::HopByHop : Kind::Plain;
    default:
        return Kind::Plain;
    }
}
