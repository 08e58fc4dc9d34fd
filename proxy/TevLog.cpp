#include "proxy/TevLog.h"

#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace {

void writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return; // nobody reads the log: nothing better to do
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string TevLog::timestamp(const char *format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

void TevLog::line(std::string_view text)
{
    std::string out = timestamp("%Y/%m/%d %H:%M:%S ");
    out.append(text);
    if (out.empty() || out.back() != '\n')
        out.push_back('\n');
    writeAll(STDERR_FILENO, out);
}

void TevLog::request(int status, double millis, std::string_view clientIp, std::string_view method,
                     std::string_view path)
{
    char head[96];
    std::snprintf(head, sizeof head, " | %3d | %12.3fms | %15.*s | %-7.*s \"", status, millis,
                  static_cast<int>(clientIp.size()), clientIp.data(), static_cast<int>(method.size()),
                  method.data());
    std::string out = "[TEV] " + timestamp("%Y/%m/%d - %H:%M:%S") + head;
    out.append(path);
    out += "\"\n";
    writeAll(STDOUT_FILENO, out);
}

void TevLog::debug(std::string_view text)
{
    std::string out(text);
    if (out.empty() || out.back() != '\n')
        out.push_back('\n');
    writeAll(STDOUT_FILENO, out);
}
