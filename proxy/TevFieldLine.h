#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One field line of a message head in the plain form the in-place readers
// (TevRequestHead, TevAnswerHead) accept: a token name, ": ", and a value of
// visible ASCII with blanks and tabs inside only, ending at its first CR,
// which must be followed by LF. The full parser reads every such line alike.
struct TevFieldLine
{
    // What a field means to the full parser or the proxy beyond its text.
    enum class Kind {
        Plain,
        Host,
        ForwardedFor,
        ContentLength,
        Connection,
        KeepAlive,
        RequestOption, // "Close" and "Expect": something only in a request
        HopByHop,      // framing and the other hop-by-hop fields
    };

    std::string_view line; // with its CRLF
    std::string_view name;
    std::string_view value;

    enum class Next { Field, EndOfHead, Declined };
    // Reads the field line at p, or the empty line that ends the head, and
    // moves p past it; Declined when neither is whole before end in the
    // plain form.
    Next read(const char *&p, const char *end);
    Kind kind() const;

    // Adds line to the runs[0, count) of lines passed on: to the last run
    // when it follows that run in the text, as a run of its own otherwise, so
    // that adjacent lines are copied on at once. runs must have room.
    static void addToRuns(std::string_view *runs, std::size_t &count, std::string_view line);

    static bool visible(char c);
    // Visible ASCII, blanks and tabs.
    static bool plainText(std::string_view text);
    // A Content-Length value: up to 12 digits, nothing else.
    static bool length(std::string_view value, std::uint64_t &length);
};
