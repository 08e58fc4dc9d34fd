#include "proxy/TevAnswerHead.h"

#include <boost/beast/core/string.hpp>

#include <charconv>

namespace {

// RFC 7230 tchar, as the full parser takes it.
bool isTokenChar(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

bool isVisible(unsigned char c)
{
    return c > 0x20 && c < 0x7f;
}

// Visible ASCII with blanks between; the full parser takes more (obs-text)
// but trims blanks at both ends, which a plain line has none of.
bool isPlainText(unsigned char c)
{
    return isVisible(c) || c == ' ' || c == '\t';
}

// The fields the full parser or the proxy treat as more than text: the
// framing and connection fields, and the hop-by-hop ones the proxy drops.
// Connection and Keep-Alive are read apart.
constexpr std::string_view kConnectionFields[] = {"proxy-connection", "proxy-authenticate", "proxy-authorization",
                                                  "te", "trailer", "transfer-encoding", "upgrade"};

bool isConnectionField(std::string_view name)
{
    for (const std::string_view field : kConnectionFields) {
        if (boost::beast::iequals(name, field))
            return true;
    }
    return false;
}

} // namespace

TevAnswerHead::Result TevAnswerHead::parse(std::string_view text, std::uint64_t maxWholeBytes)
{
    m_lineCount = 0;
    m_headBytes = 0;
    m_contentLength = 0;
    bool haveLength = false;
    if (text.size() > kMaxHeadBytes)
        text = text.substr(0, kMaxHeadBytes);

    // "HTTP/1.1 200 OK\r\n": a status that has a body, and a reason phrase.
    constexpr std::string_view kVersion = "HTTP/1.1 ";
    if (text.size() < kVersion.size() + 6 || text.substr(0, kVersion.size()) != kVersion)
        return Result::Declined;
    std::size_t pos = kVersion.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (text[pos + i] < '0' || text[pos + i] > '9')
            return Result::Declined;
    }
    m_status = static_cast<unsigned>((text[pos] - '0') * 100 + (text[pos + 1] - '0') * 10 + (text[pos + 2] - '0'));
    if (m_status < 200 || m_status > 599 || m_status == 204 || m_status == 304 || text[pos + 3] != ' ')
        return Result::Declined;
    pos += 4;
    const std::size_t reasonStart = pos;
    while (pos < text.size() && isPlainText(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos == reasonStart || text.substr(pos, 2) != "\r\n")
        return Result::Declined;
    m_reason = text.substr(reasonStart, pos - reasonStart);
    pos += 2;

    // "Name: value\r\n" lines up to the empty one.
    for (;;) {
        if (pos + 2 > text.size())
            return Result::Declined;
        if (text[pos] == '\r' && text[pos + 1] == '\n')
            break;
        const std::size_t lineStart = pos;
        while (pos < text.size() && isTokenChar(static_cast<unsigned char>(text[pos])))
            ++pos;
        const std::string_view name = text.substr(lineStart, pos - lineStart);
        if (name.empty() || text.substr(pos, 2) != ": ")
            return Result::Declined;
        pos += 2;
        const std::size_t valueStart = pos;
        while (pos < text.size() && isPlainText(static_cast<unsigned char>(text[pos])))
            ++pos;
        const std::string_view value = text.substr(valueStart, pos - valueStart);
        if (value.empty() || !isVisible(static_cast<unsigned char>(value.front()))
            || !isVisible(static_cast<unsigned char>(value.back())) || text.substr(pos, 2) != "\r\n")
            return Result::Declined;
        pos += 2;
        if (isConnectionField(name))
            return Result::Declined;
        if (boost::beast::iequals(name, "content-length")) {
            if (haveLength || value.size() > 12)
                return Result::Declined;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), m_contentLength);
            if (ec != std::errc() || end != value.data() + value.size())
                return Result::Declined;
            haveLength = true;
            continue; // written anew, last
        }
        // "Connection: keep-alive" says what HTTP/1.1 means anyway and names
        // no field but Keep-Alive; both are the proxy's to drop.
        if (boost::beast::iequals(name, "connection")) {
            if (!boost::beast::iequals(value, "keep-alive"))
                return Result::Declined;
            continue;
        }
        if (boost::beast::iequals(name, "keep-alive"))
            continue;
        if (m_lineCount == kMaxLines)
            return Result::Declined;
        m_lines[m_lineCount++] = text.substr(lineStart, pos - lineStart);
    }
    m_headBytes = pos + 2;
    if (!haveLength || m_headBytes + m_contentLength > maxWholeBytes)
        return Result::Declined;
    return text.size() >= wholeBytes() ? Result::Whole : Result::NeedBody;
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
