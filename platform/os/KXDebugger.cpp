/*
 * Finds the tracer's process id in status text by testing the start of each line for the field
 * name. The text needs no terminating zero, since every access is bounded by size.
 */
#include "platform/os/KXDebugger.h"

namespace {

constexpr char kTracerField[] = "TracerPid:";
constexpr std::size_t kTracerFieldSize = sizeof(kTracerField) - 1;

bool startsWith(const char *text, std::size_t size, const char *prefix, std::size_t prefixSize)
{
    if (size < prefixSize)
        return false;
    for (std::size_t i = 0; i < prefixSize; ++i) {
        if (text[i] != prefix[i])
            return false;
    }
    return true;
}

} // namespace

long KXDebugger::tracerPid(const char *statusText, std::size_t size) noexcept
{
    std::size_t lineStart = 0;
    while (lineStart < size) {
        const char *line = statusText + lineStart;
        const std::size_t rest = size - lineStart;
        if (startsWith(line, rest, kTracerField, kTracerFieldSize)) {
            std::size_t i = kTracerFieldSize;
            while (i < rest && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            long pid = 0;
            bool digits = false;
            // The limit is tested before each step, so at most nine digits are taken. A tenth
            // stays unread and fails the line-end check below, giving 0 rather than an overflow.
            while (i < rest && line[i] >= '0' && line[i] <= '9' && pid < 100000000L) {
                pid = pid * 10 + (line[i] - '0');
                digits = true;
                ++i;
            }
            if (!digits || (i < rest && line[i] != '\n'))
                return 0;
            return pid;
        }
        while (lineStart < size && statusText[lineStart] != '\n')
            ++lineStart;
        // Steps over the newline to the next line's start.
        ++lineStart;
    }
    return 0;
}
