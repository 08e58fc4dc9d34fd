/*
 * Reads the process's own status text into a stack buffer and reports a debugger when the parsed
 * tracer id is not 0; an unreadable file counts as no debugger.
 */
#include "platform/os/KXDebugger.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

bool KXDebugger::isDebuggerPresent() noexcept
{
    // Only open/read/close: this runs inside the crash handler.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    std::size_t size = 0;
    // One read may return only part of the text, so reading goes on until the end, an error or a
    // full buffer.
    while (size < sizeof(buffer)) {
        const ssize_t n = ::read(fd, buffer + size, sizeof(buffer) - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += std::size_t(n);
    }
    ::close(fd);
    return tracerPid(buffer, size) != 0;
}
