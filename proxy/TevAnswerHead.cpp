#include "proxy/TevAnswerHead.h"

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

// The full parser takes more in a value (obs-text) but trims blanks at both
// ends, which a plain value has none of.
bool plainText(std::string_view text)
{
    for (const char c : text) {
        if (!is(c, kText))
            return false;
    }
    return true;
}

enum class FieldKind { Plain, ContentLength, Connection, KeepAlive, Declined };

// The fields the full parser or the proxy treat as more than text: the
// framing and connection fields, and the hop-by-hop ones the proxy drops.
FieldKind kindOf(std::string_view name)
{
    using boost::beast::iequals;
    switch (name.size()) {
    case 2:
        return iequals(name, "te") ? FieldKind::Declined : FieldKind::Plain;
    case 7:
        return iequals(name, "trailer") || iequals(name, "upgrade") ? FieldKind::Declined : FieldKind::Plain;
    case 10:
        if (iequals(name, "connection"))
            return FieldKind::Connection;
        return iequals(name, "keep-alive") ? FieldKind::KeepAlive : FieldKind::Plain;
    case 14:
        return iequals(name, "content-length") ? FieldKind::ContentLength : FieldKind::Plain;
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

TevAnswerHead::Result TevAnswerHead::parse(std::string_view text, std::uint64_t maxWholeBytes)
{
    m_lineCount = 0;
    m_headBytes = 0;
    m_contentLength = 0;
    bool haveLength = false;
    const std::size_t available = text.size();
    if (text.size() > kMaxHeadBytes)
        text = text.substr(0, kMaxHeadBytes);
    const char *const begin = text.data();
    const char *const end = begin + text.size();

    // "HTTP/1.1 200 OK\r\n": a status that has a body, and a reason phrase.
    constexpr std::string_view kVersion = "HTTP/1.1 ";
    if (text.size() < kVersion.size() + 4 || text.compare(0, kVersion.size(), kVersion) != 0)
        return Result::Declined;
    const char *p = begin + kVersion.size();
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9' || p[2] < '0' || p[2] > '9' || p[3] != ' ')
        return Result::Declined;
    m_status = static_cast<unsigned>((p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0'));
    if (m_status < 200 || m_status > 599 || m_status == 204 || m_status == 304)
        return Result::Declined;
    p += 4;
    // Every line ends at its first CR, which must be followed by LF.
    auto lineEnd = [end](const char *from) -> const char * {
        const auto *cr = static_cast<const char *>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
        return cr && cr + 1 < end && cr[1] == '\n' ? cr : nullptr;
    };
    const char *eol = lineEnd(p);
    if (!eol || eol == p || !plainText(std::string_view(p, static_cast<std::size_t>(eol - p))))
        return Result::Declined;
    m_reason = std::string_view(p, static_cast<std::size_t>(eol - p));
    p = eol + 2;

    // "Name: value\r\n" lines up to the empty one.
    for (;;) {
        if (end - p < 2)
            return Result::Declined;
        if (p[0] == '\r' && p[1] == '\n')
            break;
        const char *const lineStart = p;
        eol = lineEnd(p);
        if (!eol)
            return Result::Declined;
        while (p < eol && is(*p, kToken))
            ++p;
        const std::string_view name(lineStart, static_cast<std::size_t>(p - lineStart));
        if (name.empty() || eol - p < 3 || p[0] != ':' || p[1] != ' ')
            return Result::Declined;
        const std::string_view value(p + 2, static_cast<std::size_t>(eol - p - 2));
        if (!is(value.front(), kVisible) || !is(value.back(), kVisible) || !plainText(value))
            return Result::Declined;
        p = eol + 2;
        switch (kindOf(name)) {
        case FieldKind::Declined:
            return Result::Declined;
        case FieldKind::ContentLength: {
            if (haveLength || value.size() > 12)
                return Result::Declined;
            const auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), m_contentLength);
            if (ec != std::errc() || last != value.data() + value.size())
                return Result::Declined;
            haveLength = true;
            continue; // written anew, last
        }
        // "Connection: keep-alive" says what HTTP/1.1 means anyway and names
        // no field but Keep-Alive; both are the proxy's to drop.
        case FieldKind::Connection:
            if (!boost::beast::iequals(value, "keep-alive"))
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
    if (!haveLength || m_headBytes + m_contentLength > maxWholeBytes)
        return Result::Declined;
    return available >= wholeBytes() ? Result::Whole : Result::NeedBody;
}

void TevAnswerHead::appendAdapted(std::string &out, unsigned version, bool keepAlive) const
{
    out += "HTTP/";
    out += static_cast<char>('0' + version / 10);
    out += '.';
    out += static_cast<char>('0' + version % 10);
    out += ' ';
    out += static_cast<char>('0' + m_status / 100);
    out += static_cast<char>('0' + (m_status / 10) % 10);
    out += static_cast<char>('0' + m_status % 10);
    out += ' ';
    out.append(m_reason);
    out += "\r\n";
    for (std::size_t i = 0; i < m_lineCount; ++i)
        out.append(m_lines[i]);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, m_contentLength).ptr;
    out += "Content-Length: ";
    out.append(digits, static_cast<std::size_t>(end - digits));
    out += "\r\n";
    // An answer without a Connection field keeps an HTTP/1.1 connection open
    // and closes an HTTP/1.0 one, unless it says otherwise.
    if (version < 11 && keepAlive)
        out += "Connection: keep-alive\r\n";
    else if (version >= 11 && !keepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
}
