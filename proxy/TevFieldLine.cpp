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

TevFieldLine::Kind TevFieldLine::kind() const
{
    struct Known
    {
        std::string_view name;
        Kind kind;
    };
    // A field named "close" is one a Connection field may name.
    static constexpr Known kKnown[] = {
        {"te", Kind::HopByHop},
        {"host", Kind::Host},
        {"close", Kind::RequestOption},
        {"expect", Kind::RequestOption},
        {"trailer", Kind::HopByHop},
        {"upgrade", Kind::HopByHop},
        {"connection", Kind::Connection},
        {"keep-alive", Kind::KeepAlive},
        {"content-length", Kind::ContentLength},
        {"x-forwarded-for", Kind::ForwardedFor},
        {"proxy-connection", Kind::HopByHop},
        {"transfer-encoding", Kind::HopByHop},
        {"proxy-authenticate", Kind::HopByHop},
        {"proxy-authorization", Kind::HopByHop},
    };
    for (const Known &known : kKnown) {
        if (known.name.size() == name.size() && boost::beast::iequals(name, known.name))
            return known.kind;
    }
    return Kind::Plain;
}
