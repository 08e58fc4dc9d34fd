#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads a client's request where it lies in the read buffer, without copying
// it into a field map, for the requests the reverse proxy passes on as they
// are: a GET or POST request line of HTTP/1.1 or 1.0 with a target of
// visible ASCII starting with "/", every field line in the plain form
// "Name: value" of visible ASCII, one Host field, for POST at most one
// Content-Length (none for GET) with the whole body in the text, and no field
// with a meaning for the connection or the framing but a Connection field of
// "keep-alive" or "close" and Keep-Alive, which are dropped. Anything else,
// well-formed or not, and a request not yet whole in the text, is declined and
// left to the full parser, which reads the very same bytes; so an accepted
// request is always one the full parser reads alike. Views point into the
// parsed text. Not thread-bound.
class TevRequestHead
{
public:
    enum class Result {
        Whole,    // head and body are in the text
        Declined, // not a plain request, or not yet whole in the text
    };

    static constexpr std::size_t kMaxLines = 64;
    static constexpr std::size_t kMaxForwardedFor = 8;
    static constexpr std::size_t kMaxHeadBytes = 16 * 1024;

    // Requests whose body exceeds maxBodyBytes are declined.
    Result parse(std::string_view text, std::uint64_t maxBodyBytes);

    std::string_view method() const { return m_method; }
    std::string_view target() const { return m_target; }
    std::string_view host() const { return m_host; }
    unsigned version() const { return m_version; }
    bool keepAlive() const { return m_keepAlive; }
    std::string_view body() const { return m_body; }
    // The bytes of the request: head and body.
    std::size_t wholeBytes() const { return m_headBytes + m_body.size(); }

    // The request as the proxy sends it on to a back-end, head and body: the
    // request line as HTTP/1.1, the fields in order but the dropped ones,
    // Host and X-Forwarded-For, then Host set to backendHost, X-Forwarded-For
    // with clientIp appended and, for POST, Content-Length; byte for byte
    // what the full parser, TevReverseProxy::rewrite and the serializer make
    // of it.
    void appendForwarded(std::string &out, std::string_view backendHost, std::string_view clientIp) const;

private:
    std::string_view m_method;
    std::string_view m_target; // after the method and a blank in the text
    std::string_view m_host;
    std::string_view m_body;
    unsigned m_version = 11;
    bool m_keepAlive = true;
    std::size_t m_lineCount = 0; // of the field lines passed on
    std::array<std::string_view, kMaxLines> m_runs; // those lines, adjacent ones as one run, with their CRLFs
    std::size_t m_runCount = 0;
    std::array<std::string_view, kMaxForwardedFor> m_forwardedFor; // the values of X-Forwarded-For
    std::size_t m_forwardedForCount = 0;
    std::size_t m_headBytes = 0;
};
