#pragma once

#include <string>
#include <string_view>

// Log output of tev-server. Each call writes one whole line with a single
// write(2), so lines from concurrent requests never interleave. Program log
// lines go to standard error, the request log to standard output.
class TevLog
{
public:
    // "2026/01/02 15:04:05 <text>" on standard error.
    static void line(std::string_view text);
    // One request log line on standard output. path must come without its
    // query: pages carry tokens in query strings.
    static void request(int status, double millis, std::string_view clientIp,
                        std::string_view method, std::string_view path);
    // Debug-mode text on standard output, as it is.
    static void debug(std::string_view text);

    static std::string timestamp(const char *format);
};
