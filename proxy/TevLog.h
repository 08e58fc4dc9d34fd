#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Log output of tev-server. Program log lines go to standard error at once,
// each with a single write(2). The request log goes to standard output in
// batches: each thread collects whole lines and hands them over when its
// batch is full or when flush() runs (from the flush thread, kFlushIntervalMs
// after a batch got its first line, and before the program exits), so lines
// never interleave or get lost.
class TevLog
{
public:
    static constexpr int kFlushIntervalMs = 20;
    static constexpr std::size_t kBatchBytes = 32 * 1024;

    // "2026/01/02 15:04:05 <text>" on standard error.
    static void line(std::string_view text);
    // One request log line on standard output. path must come without its
    // query: pages carry tokens in query strings.
    static void request(int status, std::chrono::microseconds elapsed, std::string_view clientIp,
                        std::string_view method, std::string_view path);
    // Debug-mode text on standard output, as it is, after the pending lines.
    static void debug(std::string_view text);

    // Writes out every pending request line; callable from any thread.
    static void flush();
    // Starts the flush thread; later calls do nothing.
    static void startFlushThread();

    static std::string timestamp(const char *format);
};
