// tev-server's cache once it is full. For 1 KiB and for 16-byte values the
// cache is filled past its budget while two threads read, then for the
// measuring time refused writes run beside the same reads. Writes and reads
// per second while filling and once full, their ratio (after/before; 0.5 or
// more is the goal), and the memory the process gained against the budget.
//
// Usage: bench_cache [seconds once full = 10]

#include "proxy/tools/Cache.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kHour = 3600LL * 1000000000LL;
constexpr int kReaders = 2;

std::size_t residentBytes()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    if (std::fscanf(statm, "%lu %lu", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string keyOf(std::size_t i)
{
    return "page-key-" + std::to_string(i);
}

struct Rates
{
    double writes = 0;
    double reads = 0;
};

// One writer with new keys beside kReaders readers of keys already stored.
// Filling: until the first refused write. Full: for the given time.
Rates mixed(Cache &cache, const std::string &value, std::atomic<std::size_t> &stored, bool filling,
            std::chrono::seconds duration)
{
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            std::mt19937_64 random(static_cast<std::uint64_t>(r) + 1);
            std::size_t done = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                const std::size_t n = stored.load(std::memory_order_relaxed);
                if (n == 0)
                    continue;
                if (!cache.Get(keyOf(random() % n)))
                    std::abort(); // a stored entry must be there
                ++done;
            }
            reads += done;
        });
    }
    const auto start = Clock::now();
    std::size_t writes = 0;
    std::size_t next = stored.load();
    for (;;) {
        const bool accepted = cache.Set(keyOf(next), value, 0);
        ++writes;
        if (filling) {
            if (!accepted)
                break;
            stored.store(++next, std::memory_order_relaxed);
        } else {
            ++next; // a new key each time, refused
            if ((writes & 255) == 0 && Clock::now() - start >= duration)
                break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    return {writes / seconds, reads.load() / seconds};
}

void run(const char *name, std::size_t valueBytes, std::chrono::seconds duration)
{
    ::malloc_trim(0);
    const std::size_t before = residentBytes();
    {
        Cache cache(8 * kHour, 3 * 1000000000LL);
        const std::string value(valueBytes, 'v');
        std::atomic<std::size_t> stored{0};
        const Rates filling = mixed(cache, value, stored, true, duration);
        const std::size_t grown = residentBytes() - before;
        const Rates full = mixed(cache, value, stored, false, duration);
        const double mib = 1024.0 * 1024.0;
        const double budget = static_cast<double>(Cache::kDefaultByteBudget);

        std::printf("cache_%s_entries %zu entries\n", name, stored.load());
        std::printf("cache_%s_write_filling %.0f writes/s\n", name, filling.writes);
        std::printf("cache_%s_write_full %.0f writes/s\n", name, full.writes);
        std::printf("ratio_cache_%s_write %.2f full/filling\n", name, full.writes / filling.writes);
        std::printf("cache_%s_read_filling %.0f reads/s\n", name, filling.reads);
        std::printf("cache_%s_read_full %.0f reads/s\n", name, full.reads);
        std::printf("ratio_cache_%s_read %.2f full/filling\n", name, full.reads / filling.reads);
        std::printf("cache_%s_resident %.1f MiB\n", name, grown / mib);
        std::printf("cache_budget %.1f MiB\n", budget / mib);
        std::printf("ratio_cache_%s_resident %.2f resident/budget\n", name, grown / budget);
        std::fflush(stdout);
    }
    ::malloc_trim(0);
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::chrono::seconds duration(seconds > 0 ? seconds : 10);
    run("1k", 1024, duration);
    run("16b", 16, duration);
    return 0;
}
