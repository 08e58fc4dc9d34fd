#include "proxy/TevAnswerHead.h"

#include "proxy/TevFieldLine.h"

#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

TevAnswerHead::Result TevAnswerHead::parse(std::string_view text, std::uint64_t maxWholeBytes)
{
    m_lineCount = 0;
    m_runCount = 0;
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
    if (!eol || eol == p || !TevFieldLine::plainText(std::string_view(p, static_cast<std::size_t>(eol - p))))
        return Result::Declined;
    m_reason = std::string_view(p, static_cast<std::size_t>(eol - p));
    p = eol + 2;

    // Field lines up to the empty one.
    TevFieldLine field;
    for (;;) {
        const TevFieldLine::Next next = field.read(p, end);
        if (next == TevFieldLine::Next::EndOfHead)
            break;
        if (next == TevFieldLine::Next::Declined)
            return Result::Declined;
        const std::string_view value = field.value;
        switch (field.kind()) {
        case TevFieldLine::Kind::HopByHop:
            return Result::Declined;
        case TevFieldLine::Kind::ContentLength: {
            if (haveLength || !TevFieldLine::length(value, m_contentLength))
                return Result::Declined;
            haveLength = true;
            continue; // written anew, last
        }
        // "Connection: keep-alive" says what HTTP/1.1 means anyway and names
        // no field but Keep-Alive; both are the proxy's to drop.
        case TevFieldLine::Kind::Connection:
            if (!boost::beast::iequals(value, "keep-alive"))
                return Result::Declined;
            continue;
        case TevFieldLine::Kind::KeepAlive:
            continue;
        case TevFieldLine::Kind::Plain:
        case TevFieldLine::Kind::Host:
        case TevFieldLine::Kind::ForwardedFor:
        case TevFieldLine::Kind::RequestOption:
            break;
        }
        if (m_lineCount == kMaxLines)
            return Result::Declined;
        ++m_lineCount;
        TevFieldLine::addToRuns(m_runs.data(), m_runCount, field.line);
    }
    m_headBytes = static_cast<std::size_t>(p - begin);
    if (!haveLength || m_headBytes + m_contentLength > maxWholeBytes)
        return Result::Declined;
    return available >= wholeBytes() ? Result::Whole : Result::NeedBody;
}

void TevAnswerHead::appendAdapted(std::string &out, unsigned version, bool keepAlive) const
{
    char statusLine[] = "HTTP/1.1 200 ";
    statusLine[5] = static_cast<char>('0' + version / 10);
    statusLine[7] = static_cast<char>('0' + version % 10);
    statusLine[9] = static_cast<char>('0' + m_status / 100);
    statusLine[10] = static_cast<char>('0' + (m_status / 10) % 10);
    statusLine[11] = static_cast<char>('0' + m_status % 10);
    out.append(statusLine, sizeof statusLine - 1);
    out.append(m_reason.data(), m_reason.size() + 2); // with the CRLF that follows it
    for (std::size_t i = 0; i < m_runCount; ++i)
        out.append(m_runs[i]);
    // The fields that end the head, copied on with one append.
    constexpr std::string_view kLength = "Content-Length: ";
    constexpr std::string_view kKeepAlive = "\r\nConnection: keep-alive";
    constexpr std::string_view kClose = "\r\nConnection: close";
    char tail[kLength.size() + 24 + kKeepAlive.size() + 4];
    char *p = std::copy(kLength.begin(), kLength.end(), tail);
    p = std::to_chars(p, p + 24, m_contentLength).ptr;
    // An answer without a Connection field keeps an HTTP/1.1 connection open
    // and closes an HTTP/1.0 one, unless it says otherwise.
    if (version < 11 && keepAlive)
        p = std::copy(kKeepAlive.begin(), kKeepAlive.end(), p);
    else if (version >= 11 && !keepAlive)
        p = std::copy(kClose.begin(), kClose.end(), p);
    p = std::copy_n("\r\n\r\n", 4, p);
    out.append(tail, static_cast<std::size_t>(p - tail));
}
