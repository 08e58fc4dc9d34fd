#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads a back-end's answer head where it lies in the read buffer, without
// copying it into a field map, for the answers a reverse proxy passes on as
// they are: HTTP/1.1, a status with a body and a reason phrase, one
// Content-Length, every field line in the plain form "Name: value" of
// visible ASCII, and no field with a meaning for the connection
// (Transfer-Encoding, Upgrade and the other hop-by-hop fields) but
// "Connection: keep-alive" and Keep-Alive, which are dropped.
// Anything else, well-formed or not, is declined and left to the full parser,
// which reads the very same bytes; so an accepted head is always one the full
// parser reads alike. Views point into the parsed text. Not thread-bound.
class TevAnswerHead
{
public:
    enum class Result {
        Whole,    // head and body are in the text
        NeedBody, // the head is; wholeBytes() tells how much text makes the answer
        Declined, // not a plain answer, or its head is not yet complete
    };

    static constexpr std::size_t kMaxLines = 64;
    static constexpr std::size_t kMaxHeadBytes = 16 * 1024;

    // Answers whose head and body together exceed maxWholeBytes are declined.
    Result parse(std::string_view text, std::uint64_t maxWholeBytes);

    unsigned status() const { return m_status; }
    std::size_t headBytes() const { return m_headBytes; }
    std::size_t wholeBytes() const { return m_headBytes + static_cast<std::size_t>(m_contentLength); }

    // The head as the proxy sends it on: the status line with the given
    // version, the fields in order but those dropped and Content-Length,
    // which goes last, and
    // the Connection field a message of that version needs to say keepAlive;
    // byte for byte what the full parser and the serializer make of it.
    void appendAdapted(std::string &out, unsigned version, bool keepAlive) const;

private:
    unsigned m_status = 0;
    std::string_view m_reason; // followed by its CRLF in the text
    std::size_t m_lineCount = 0; // of the field lines passed on
    std::array<std::string_view, kMaxLines> m_runs; // those lines, adjacent ones as one run, with their CRLFs
    std::size_t m_runCount = 0;
    std::size_t m_headBytes = 0;
    std::uint64_t m_contentLength = 0;
};
