/*
 * Starts the proxy server process, keeps it running until an interrupt or a failed parent check,
 * and ends it with a status code. main blocks SIGINT, creates the cache, parses the flags into
 * g_flags, starts the background threads and hands over to StartServe, which runs the network
 * threads and waits for the signal. The signal mask has to be set before the first thread starts,
 * and g_flags has to be filled before pidStat and StartServe read it. Both the watch thread and
 * the main thread end the process through exitNow.
 */
#include "proxy/TevFlags.h"
#include "proxy/TevLog.h"
#include "proxy/TevParentWatch.h"
#include "proxy/TevRouter.h"
#include "proxy/TevServer.h"
#include "proxy/tools/Cache.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <climits>
#include <sched.h>
#include <unistd.h>

namespace {

// The cores this process may run on. hardware_concurrency() counts every
// core of the machine, also those an affinity mask (taskset, a container's
// cpuset) keeps it from, whose threads would then only take turns.
unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call can fail, for instance when the kernel's mask is larger than cpu_set_t. The
    // fallback may report 0 and is then raised to 1, so there is at least one network thread.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

constexpr std::int64_t kSecond = 1000000000LL;
constexpr std::int64_t kCacheDefaultExpiration = 8 * 3600 * kSecond;
constexpr std::int64_t kCacheSweepInterval = 3 * kSecond;
constexpr std::chrono::seconds kShutdownDeadline{5};

TevFlags g_flags;

// _Exit runs no destructors, so threads still using g_flags or the cache do not see them torn
// down. The log is flushed first because no later cleanup will run.
[[noreturn]] void exitNow(int status)
{
    TevLog::flush();
    std::_Exit(status);
}

// Tests shorten the parent watch through this variable; the client never sets it.
int watchIntervalMs()
{
    if (const char *text = std::getenv("TEV_SERVER_WATCH_INTERVAL_MS")) {
        // atoi gives 0 for text that is not a number, so such a value, like a zero or negative
        // one, leaves the default in force.
        const int value = std::atoi(text);
        if (value > 0)
            return value;
    }
    return TevParentWatch::kIntervalMs;
}

// Runs on a detached thread and sleeps before each check, so the first verdict comes no sooner
// than one interval after the start. Undecided waits for the next turn, Match keeps the server
// alive, and any other verdict ends the process with status 1.
void pidStat()
{
    const auto interval = std::chrono::milliseconds(watchIntervalMs());
    for (;;) {
        std::this_thread::sleep_for(interval);
        bool found = false;
        std::string error;
        const auto verdict = TevParentWatch::check(g_flags.pid, g_flags.pfile, &found, &error);
        if (verdict == TevParentWatch::Verdict::Undecided)
            continue;
        if (verdict == TevParentWatch::Verdict::Unreadable) {
            TevLog::line("Server Shutdown:" + error);
            exitNow(1);
        }
        if (found)
            TevLog::line("Process.Pid:" + std::to_string(g_flags.pid));
        if (verdict != TevParentWatch::Verdict::Match) {
            TevLog::line("Server Shutdown:match with pfile error");
            exitNow(1);
        }
    }
}

// The folder of the program file as it was started, made absolute.
bool GetCurrentPath(const char *argv0, std::string *path, std::string *error)
{
    std::string program = argv0 ? argv0 : "";
    const std::size_t slash = program.rfind('/');
    // "/opt/tev/server" gives "/opt/tev" and "/server" gives "/", so dir is never empty and
    // front() is valid. With "/srv" as the working directory, "bin/server" gives "/srv/bin" and a
    // bare "server" gives "/srv".
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : program.substr(0, slash));
    if (dir.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            *error = std::strerror(errno);
            return false;
        }
        dir = dir == "." ? std::string(cwd) : std::string(cwd) + "/" + dir;
    }
    *path = dir;
    return true;
}

int StartServe(const char *argv0, Cache &cache)
{
    std::string folder;
    std::string error;
    if (!GetCurrentPath(argv0, &folder, &error)) {
        TevLog::line("path error:" + error);
        exitNow(1);
    }

    // One io_context per core, each run by a thread of its own.
    const unsigned threadCount = usableCores();
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts;
    std::vector<boost::asio::io_context *> contextPointers;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> keepRunning;
    for (unsigned i = 0; i < threadCount; ++i) {
        // The hint 1 tells Asio that a single thread runs this context. The work guard below keeps
        // run() from returning while no handler is pending.
        contexts.push_back(std::make_unique<boost::asio::io_context>(1));
        contextPointers.push_back(contexts.back().get());
        keepRunning.push_back(boost::asio::make_work_guard(*contexts.back()));
    }
    TevServer server(contextPointers, cache, folder + "/static",
                     {g_flags.tevproxy, g_flags.gorproxy, g_flags.lunproxy, g_flags.dakproxy});
    if (!server.listen(g_flags.port, &error)) {
        TevLog::line("listen: " + error + "\n");
        exitNow(1);
    }
    server.startAccepting();

    std::vector<std::thread> threads;
    for (const auto &context : contexts) {
        threads.emplace_back([ioc = context.get()] {
            // An exception from a handler leaves run(), and Asio allows calling it again without a
            // restart, so the loop logs it and carries on. A normal return, after stop(), ends the
            // thread.
            for (;;) {
                try {
                    ioc->run();
                    return;
                } catch (const std::exception &e) {
                    TevLog::line(std::string("[Recovery] panic recovered: ") + e.what());
                }
            }
        });
    }

    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    int signal = 0;
    // Takes the SIGINT that main blocked. A nonzero result is an error code, not a signal, so the
    // wait is repeated.
    while (sigwait(&interrupt, &signal) != 0) {
    }

    TevLog::line("Shutdown Server ...");
    // The contexts are still running here, so handlers can go on while the server shuts down; they
    // are stopped only afterwards.
    if (!server.shutdown(kShutdownDeadline)) {
        TevLog::line("Server Shutdown:context deadline exceeded");
        exitNow(1);
    }
    TevLog::line("Server exiting");
    // The work guards are still held, so run() would not return on its own and the joins below
    // would hang without stop().
    for (const auto &context : contexts)
        context->stop();
    for (std::thread &thread : threads)
        thread.join();
    exitNow(0);
}

} // namespace

int main(int argc, char **argv)
{
    // Every thread inherits this mask, so the interrupt reaches only the
    // main thread's sigwait.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    // Writing to a socket whose peer has closed then fails with EPIPE instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // The constructor starts the sweep thread, so the cache comes after the signal mask.
    // StartServe borrows it by reference and ends in exitNow, so it is there for as long as the
    // server runs.
    Cache cache(kCacheDefaultExpiration, kCacheSweepInterval);

    const std::vector<std::string> args(argv, argv + argc);
    const TevFlags::Result parsed = g_flags.parse(args);
    if (parsed != TevFlags::Result::Ok) {
        std::string text = g_flags.error().empty() ? std::string() : g_flags.error() + "\n";
        text += g_flags.usage(args.empty() ? std::string("tev-server") : args[0]);
        ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
        (void)ignored;
        exitNow(2);
    }

    if (g_flags.debug == 1) {
        TevLog::debug("[TEV-debug] [WARNING] Running in \"debug\" mode. Switch to \"release\" mode in production.");
        TevLog::debug(TevRouter::routeList());
    }

    TevLog::startFlushThread();
    std::thread(pidStat).detach();
    return StartServe(argc > 0 ? argv[0] : nullptr, cache);
}
