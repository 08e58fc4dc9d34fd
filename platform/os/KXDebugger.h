#pragma once

#include <cstddef>

// Whether a debugger (or any other tracer) is attached to this process.
class KXDebugger
{
public:
    // Async-signal-safe, so the crash handler may ask it.
    static bool isDebuggerPresent() noexcept;

    // The tracer's process id from the text of /proc/<pid>/status, 0 when the
    // "TracerPid:" line is missing or malformed. Pure, so it is tested here.
    static long tracerPid(const char *statusText, std::size_t size) noexcept;
};
