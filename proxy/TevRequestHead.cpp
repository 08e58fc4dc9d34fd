/*
 * Cuts a request into string views in one pass over its bytes and later joins the forwarded
 * request from the same views. parse() takes the request line first, then sorts the field lines by
 * kind: some set a flag or value, plain ones join the runs that are copied as they stand, and
 * unsuitable ones end the parse. The body is measured once the head is complete. appendForwarded()
 * works from the members parse() filled, so it needs a result of Whole and the parsed text still
 * in place.
 */
#include "proxy/TevRequestHead.h"

#include "proxy/TevFieldLine.h"

#include <boost/beast/core/string.hpp>

#include <charconv>

TevRequestHead::Result TevRequestHead::parse(std::string_view text, std::uint64_t maxBodyBytes)
{
    // One object can parse request after request, so the counts start at zero each time. After
    // Declined the members may be left half filled.
    m_lineCount = 0;
    m_runCount = 0;
    m_forwardedForCount = 0;
    m_headBytes = 0;
    m_host = {};
    m_body = {};
    const std::string_view whole = text;
    // Only the search for the head is cut short here; the body is taken from whole and may reach
    // past this limit.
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
    while (p < end && TevFieldLine::visible(*p))
        ++p;
    m_target = std::string_view(targetStart, static_cast<std::size_t>(p - targetStart));
    constexpr std::string_view kVersion = " HTTP/1.";
    // The eight bytes of kVersion and three more, for the digit, CR and LF, must be there before
    // p[0] to p[2] may be read below.
    if (m_target.empty() || m_target.front() != '/' || static_cast<std::size_t>(end - p) < kVersion.size() + 3
        || std::string_view(p, kVersion.size()) != kVersion)
        return Result::Declined;
    p += kVersion.size();
    if ((p[0] != '0' && p[0] != '1') || p[1] != '\r' || p[2] != '\n')
        return Result::Declined;
    m_version = p[0] == '1' ? 11 : 10;
    p += 3;

    // Field lines up to the empty one.
    bool haveHost = false;
    bool haveConnection = false;
    bool close = false;
    bool keepAliveToken = false;
    bool haveLength = false;
    std::uint64_t contentLength = 0;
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
        case TevFieldLine::Kind::RequestOption:
            return Result::Declined;
        case TevFieldLine::Kind::Host:
            if (haveHost)
                return Result::Declined;
            haveHost = true;
            m_host = value;
            continue;
        case TevFieldLine::Kind::ForwardedFor:
            if (m_forwardedForCount == kMaxForwardedFor)
                return Result::Declined;
            m_forwardedFor[m_forwardedForCount++] = value;
            continue;
        case TevFieldLine::Kind::ContentLength: {
            if (!post || haveLength || !TevFieldLine::length(value, contentLength))
                return Result::Declined;
            haveLength = true;
            continue; // written anew, last
        }
        // One option, which names no field but Keep-Alive.
        case TevFieldLine::Kind::Connection:
            // The value must be one option alone: "keep-alive, Upgrade" equals neither word and is
            // declined.
            if (haveConnection)
                return Result::Declined;
            haveConnection = true;
            close = boost::beast::iequals(value, "close");
            keepAliveToken = boost::beast::iequals(value, "keep-alive");
            if (!close && !keepAliveToken)
                return Result::Declined;
            continue;
        case TevFieldLine::Kind::KeepAlive:
            continue;
        case TevFieldLine::Kind::Plain:
            break;
        }
        // Only plain lines get here. Each adds at most one run, so this limit also keeps m_runs
        // from overflowing.
        if (m_lineCount == kMaxLines)
            return Result::Declined;
        ++m_lineCount;
        TevFieldLine::addToRuns(m_runs.data(), m_runCount, field.line);
    }
    m_headBytes = static_cast<std::size_t>(p - begin);
    // With a head of 120 bytes and a Content-Length of 50, a text of 150 bytes is declined, as
    // only 30 follow the head. In a text of 200 bytes the body is the first 50 of the 80 that
    // follow, and wholeBytes() gives 170.
    if (contentLength > maxBodyBytes || whole.size() - m_headBytes < contentLength)
        return Result::Declined;
    m_body = whole.substr(m_headBytes, static_cast<std::size_t>(contentLength));
    m_keepAlive = m_version >= 11 ? !close : keepAliveToken;
    return Result::Whole;
}

void TevRequestHead::appendForwarded(std::string &out, std::string_view backendHost, std::string_view clientIp) const
{
    // The method, its blank and the target as they lie in the text.
    out.append(m_method.data(), static_cast<std::size_t>(m_target.data() + m_target.size() - m_method.data()));
    out += " HTTP/1.1\r\n";
    for (std::size_t i = 0; i < m_runCount; ++i)
        out.append(m_runs[i]);
    out += "Host: ";
    out.append(backendHost);
    out += "\r\nX-Forwarded-For: ";
    // Earlier values "a" and "b" with clientIp "c" give "a, b, c"; without earlier values clientIp
    // stands alone.
    for (std::size_t i = 0; i < m_forwardedForCount; ++i) {
        out.append(m_forwardedFor[i]);
        out += ", ";
    }
    out.append(clientIp);
    out += "\r\n";
    // A POST request always says its length, even of an empty body.
    if (m_method.size() == 4) {
        // The largest 64-bit number has 20 digits, so to_chars() cannot run out of room.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, m_body.size()).ptr;
        out += "Content-Length: ";
        out.append(digits, static_cast<std::size_t>(end - digits));
        out += "\r\n";
    }
    out += "\r\n";
    out.append(m_body);
}
