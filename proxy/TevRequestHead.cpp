#include "proxy/TevRequestHead.h"

#include <boost/beast/core/string.hpp>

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

enum class FieldKind { Plain, Host, ForwardedFor, ContentLength, Connection, KeepAlive, Declined };

// The fields the full parser or the proxy treat as more than text: framing,
// the connection and its options, the hop-by-hop ones, and those the proxy
// writes anew. A field named "close" is one a Connection field may name.
FieldKind kindOf(std::string_view name)
{
    using boost::beast::iequals;
    switch (name.size()) {
    case 2:
        return iequals(name, "te") ? FieldKind::Declined : FieldKind::Plain;
    case 4:
        return iequals(name, "host") ? FieldKind::Host : FieldKind::Plain;
    case 5:
        return iequals(name, "close") ? FieldKind::Declined : FieldKind::Plain;
    case 6:
        return iequals(name, "expect") ? FieldKind::Declined : FieldKind::Plain;
    case 7:
        return iequals(name, "trailer") || iequals(name, "upgrade") ? FieldKind::Declined : FieldKind::Plain;
    case 10:
        if (iequals(name, "connection"))
            return FieldKind::Connection;
        return iequals(name, "keep-alive") ? FieldKind::KeepAlive : FieldKind::Plain;
    case 14:
        return iequals(name, "content-length") ? FieldKind::ContentLength : FieldKind::Plain;
    case 15:
        return iequals(name, "x-forwarded-for") ? FieldKind::ForwardedFor : FieldKind::Plain;
    case 16:
        return iequals(name, "proxy-connection") ? FieldKind::Declined : FieldKind::Plain;
    case 17:
        return iequals(name, "transfer-encoding") ? FieldKind::Declined : FieldKind::Plain;
    case 18:
        return iequals(name, "proxy-authenticate") ? FieldKind::Declined : FieldKind::Plain;
    case 19:
        return iequals(name, "proxy-authorization") ? FieldKind::Declined : FieldKind::Plain;
    default:
        return FieldKind::Plain;
    }
}

} // namespace

TevRequestHead::Result TevRequestHead::parse(std::string_view text, std::uint64_t maxBodyBytes)
{
    m_lineCount = 0;
    m_forwardedForCount = 0;
    m_headBytes = 0;
    m_host = {};
    m_body = {};
    const std::string_view whole = text;
    if (text.size() > kMaxHeadBytes)
        text = text.substr(0, kMaxHeadBytes);
    const char *const begin = text.data();
    const char *const end = begin + text.size();

    // "GET /path?query HTTP/1.1\r\n"
    bool post = false;
    if (text.compare(0, 4, "GET ") == 0) {
        m_method = text.substr(0, 3);
    } else if (text.compare(0, 5, "POST ") == 0) {
        m_method = text.substr(0, 4);
        post = true;
    } else {
        return Result::Declined;
    }
    const char *p = begin + m_method.size() + 1;
    const char *const targetStart = p;
    while (p < end && is(*p, kVisible))
        ++p;
    m_target = std::string_view(targetStart, static_cast<std::size_t>(p - targetStart));
    constexpr std::string_view kVersion = " HTTP/1.";
    if (m_target.empty() || m_target.front() != '/' || static_cast<std::size_t>(end - p) < kVersion.size() + 3
        || std::string_view(p, kVersion.size()) != kVersion)
        return Result::Declined;
    p += kVersion.size();
    if ((p[0] != '0' && p[0] != '1') || p[1] != '\r' || p[2] != '\n')
        return Result::Declined;
    m_version = p[0] == '1' ? 11 : 10;
    p += 3;

    // "Name: value\r\n" lines up to the empty one. Every line ends at its
    // first CR, which must be followed by LF.
    bool haveHost = false;
    bool haveConnection = false;
    bool close = false;
    bool keepAliveToken = false;
    bool haveLength = false;
    std::uint64_t contentLength = 0;
    for (;;) {
        if (end - p < 2)
            return Result::Declined;
        if (p[0] == '\r' && p[1] == '\n')
            break;
        const char *const lineStart = p;
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        if (!cr || cr + 1 == end || cr[1] != '\n')
            return Result::Declined;
        while (p < cr && is(*p, kToken))
            ++p;
        const std::string_view name(lineStart, static_cast<std::size_t>(p - lineStart));
        if (name.empty() || cr - p < 3 || p[0] != ':' || p[1] != ' ')
            return Result::Declined;
        const std::string_view value(p + 2, static_cast<std::size_t>(cr - p - 2));
        if (!is(value.front(), kVisible) || !is(value.back(), kVisible) || !allOf(value, kText))
            return Result::Declined;
        p = cr + 2;
        switch (kindOf(name)) {
        case FieldKind::Declined:
            return Result::Declined;
        case FieldKind::Host:
            if (haveHost)
                return Result::Declined;
            haveHost = true;
            m_host = value;
            continue;
        case FieldKind::ForwardedFor:
            if (m_forwardedForCount == kMaxForwardedFor)
                return Result::Declined;
            m_forwardedFor[m_forwardedForCount++] = value;
            continue;
        case FieldKind::ContentLength: {
            if (!post || haveLength || value.size() > 12 || !allOf(value, kVisible))
                return Result::Declined;
            const auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), contentLength);
            if (ec != std::errc() || last != value.data() + value.size())
                return Result::Declined;
            haveLength = true;
            continue; // written anew, last
        }
        // One option, which names no field but Keep-Alive.
        case FieldKind::Connection:
            if (haveConnection)
                return Result::Declined;
            haveConnection = true;
            close = boost::beast::iequals(value, "close");
            keepAliveToken = boost::beast::iequals(value, "keep-alive");
            if (!close && !keepAliveToken)
                return Result::Declined;
            continue;
        case FieldKind::KeepAlive:
            continue;
        case FieldKind::Plain:
            break;
        }
        if (m_lineCount == kMaxLines)
            return Result::Declined;
        m_lines[m_lineCount++] = std::string_view(lineStart, static_cast<std::size_t>(p - lineStart));
    }
    m_headBytes = static_cast<std::size_t>(p + 2 - begin);
    if (contentLength > maxBodyBytes || whole.size() - m_headBytes < contentLength)
        return Result::Declined;
    m_body = whole.substr(m_headBytes, static_cast<std::size_t>(contentLength));
    m_keepAlive = m_version >= 11 ? !close : keepAliveToken;
    return Result::Whole;
}

void TevRequestHead::appendForwarded(std::string &out, std::string_view backendHost, std::string_view clientIp) const
{
    out.append(m_method);
    out += ' ';
    out.append(m_target);
    out += " HTTP/1.1\r\n";
    for (std::size_t i = 0; i < m_lineCount; ++i)
        out.append(m_lines[i]);
    out += "Host: ";
    out.append(backendHost);
    out += "\r\nX-Forwarded-For: ";
    for (std::size_t i = 0; i < m_forwardedForCount; ++i) {
        out.append(m_forwardedFor[i]);
        out += ", ";
    }
    out.append(clientIp);
    out += "\r\n";
    // A POST request always says its length, even of an empty body.
    if (m_method.size() == 4) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, m_body.size()).ptr;
        out += "Content-Length: ";
        out.append(digits, static_cast<std::size_t>(end - digits));
        out += "\r\n";
    }
    out += "\r\n";
    out.append(m_body);
}
