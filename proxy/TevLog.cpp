#include "proxy/TevLog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

void writeAll(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return; // nobody reads the log: nothing better to do
        done += static_cast<std::size_t>(n);
    }
}

// The request lines one thread has collected. The lock is held while they
// are written, so a thread's lines keep their order whoever writes them.
struct Batch
{
    std::mutex mutex;
    std::string text;

    void writeOut()
    {
        if (text.empty())
            return;
        writeAll(STDOUT_FILENO, text);
        text.clear();
    }
};

std::mutex g_batchesMutex;
std::vector<std::shared_ptr<Batch>> g_batches;

// The flush thread sleeps until a batch gets its first line.
std::mutex g_pendingMutex;
std::condition_variable g_pendingChanged;
bool g_pending = false;

void notePending()
{
    {
        std::lock_guard lock(g_pendingMutex);
        if (g_pending)
            return;
        g_pending = true;
    }
    g_pendingChanged.notify_one();
}

Batch &threadBatch()
{
    thread_local std::shared_ptr<Batch> batch = [] {
        auto created = std::make_shared<Batch>();
        created->text.reserve(TevLog::kBatchBytes + 512);
        std::lock_guard lock(g_batchesMutex);
        g_batches.push_back(created);
        return created;
    }();
    return *batch;
}

// Writes text right- or left-aligned in width columns at p; returns the end.
char *putPadded(char *p, std::string_view text, std::size_t width, bool left)
{
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    if (!left) {
        std::memset(p, ' ', pad);
        p += pad;
    }
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    if (left) {
        std::memset(p, ' ', pad);
        p += pad;
    }
    return p;
}

char *put(char *p, std::string_view text)
{
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Appends what snprintf(head, 96, " | %3d | %12.3fms | %15.*s | %-7.*s \"", ...)
// would have written for the time in milliseconds (cut at 95 characters as
// there), without the cost of printf's number formatting on every request.
void appendRequestHead(std::string &out, int status, std::chrono::microseconds elapsed, std::string_view clientIp,
                       std::string_view method)
{
    constexpr std::size_t kMaxHead = 95;
    // Only what can still land within the cut is copied of the two texts.
    clientIp = clientIp.substr(0, kMaxHead);
    method = method.substr(0, kMaxHead);
    char head[3 * kMaxHead + 64];
    char number[64];
    char *p = put(head, " | ");
    auto written = std::to_chars(number, number + sizeof number, status);
    p = putPadded(p, std::string_view(number, static_cast<std::size_t>(written.ptr - number)), 3, false);
    p = put(p, " | ");
    // Milliseconds with three decimals, from whole microseconds.
    const std::int64_t micros = std::max<std::int64_t>(elapsed.count(), 0);
    char *q = std::to_chars(number, number + sizeof number - 4, micros / 1000).ptr; // room for the decimals
    const auto fraction = static_cast<int>(micros % 1000);
    *q++ = '.';
    *q++ = static_cast<char>('0' + fraction / 100);
    *q++ = static_cast<char>('0' + fraction / 10 % 10);
    *q++ = static_cast<char>('0' + fraction % 10);
    p = putPadded(p, std::string_view(number, static_cast<std::size_t>(q - number)), 12, false);
    p = put(p, "ms | ");
    if (static_cast<std::size_t>(p - head) < kMaxHead) {
        p = putPadded(p, clientIp, 15, false);
        p = put(p, " | ");
        if (static_cast<std::size_t>(p - head) < kMaxHead) {
            p = putPadded(p, method, 7, true);
            p = put(p, " \"");
        }
    }
    out.append(head, std::min(static_cast<std::size_t>(p - head), kMaxHead));
}

// localtime_r takes a process-wide lock: format once a second per thread.
const std::string &requestTimestamp()
{
    thread_local std::time_t cachedSecond = -1;
    thread_local std::string cached;
    const std::time_t now = std::time(nullptr);
    if (now != cachedSecond) {
        cachedSecond = now;
        cached = TevLog::timestamp("%Y/%m/%d - %H:%M:%S");
    }
    return cached;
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

void TevLog::request(int status, std::chrono::microseconds elapsed, std::string_view clientIp, std::string_view method,
                     std::string_view path)
{
    Batch &batch = threadBatch();
    std::lock_guard lock(batch.mutex);
    if (batch.text.empty())
        notePending();
    batch.text += "[TEV] ";
    batch.text += requestTimestamp();
    appendRequestHead(batch.text, status, elapsed, clientIp, method);
    batch.text.append(path);
    batch.text += "\"\n";
    if (batch.text.size() >= kBatchBytes)
        batch.writeOut();
}

void TevLog::debug(std::string_view text)
{
    flush();
    std::string out(text);
    if (out.empty() || out.back() != '\n')
        out.push_back('\n');
    writeAll(STDOUT_FILENO, out);
}

void TevLog::flush()
{
    std::vector<std::shared_ptr<Batch>> batches;
    {
        std::lock_guard lock(g_batchesMutex);
        batches = g_batches;
    }
    for (const auto &batch : batches) {
        std::lock_guard lock(batch->mutex);
        batch->writeOut();
    }
}

void TevLog::startFlushThread()
{
    static std::once_flag started;
    std::call_once(started, [] {
        std::thread([] {
            for (;;) {
                {
                    std::unique_lock lock(g_pendingMutex);
                    g_pendingChanged.wait(lock, [] { return g_pending; });
                }
                // Gather the lines of a short while into one write.
                std::this_thread::sleep_for(std::chrono::milliseconds(kFlushIntervalMs));
                {
                    std::lock_guard lock(g_pendingMutex);
                    g_pending = false;
                }
                flush();
            }
        }).detach();
    });
}
