#include "platform/os/KXCrashHandler.h"

#include "platform/os/KXDebugger.h"
#include "platform/os/KXSingleInstance.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Everything below the handler's entry runs inside a signal handler: no
// allocation, no locks, no Qt; only system calls and fixed buffers. The
// local-time conversion (localtime_r) is the one accepted exception.
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr std::size_t kAltStackSize = 64 * 1024;

char g_dumpDir[4096];
std::atomic<bool> g_handling{false};
alignas(16) char g_altStack[kAltStackSize];

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= std::size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeDecimal(int fd, long long value)
{
    char buffer[24];
    char *p = buffer + sizeof(buffer);
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        *--p = '-';
    writeAll(fd, p, std::size_t(buffer + sizeof(buffer) - p));
}

void writeHex(int fd, unsigned long long value)
{
    char buffer[2 + 16];
    buffer[0] = '0';
    buffer[1] = 'x';
    for (int i = 0; i < 16; ++i)
        buffer[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xf];
    writeAll(fd, buffer, sizeof(buffer));
}

void writeReport(int sig, const siginfo_t *info)
{
    ::mkdir(g_dumpDir, 0755);

    const time_t now = ::time(nullptr);
    struct tm local;
    if (!::localtime_r(&now, &local))
        std::memset(&local, 0, sizeof(local));
    char name[KXCrashHandler::kDumpNameSize];
    KXCrashHandler::formatDumpFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec, name);

    char path[sizeof(g_dumpDir) + KXCrashHandler::kDumpNameSize + 1];
    const std::size_t dirSize = std::strlen(g_dumpDir);
    std::memcpy(path, g_dumpDir, dirSize);
    path[dirSize] = '/';
    std::memcpy(path + dirSize + 1, name, std::strlen(name) + 1);

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    writeText(fd, "signal ");
    writeDecimal(fd, sig);
    writeText(fd, " (");
    writeText(fd, signalName(sig));
    writeText(fd, ")\ncode ");
    writeDecimal(fd, info ? info->si_code : 0);
    // Only a fault raised by the processor has an address; for a signal sent
    // by a process the same field holds the sender's id.
    if (info && info->si_code > 0 && sig != SIGABRT) {
        writeText(fd, "\naddress ");
        writeHex(fd, (unsigned long long)(quintptr)info->si_addr);
    }
    writeText(fd, "\npid ");
    writeDecimal(fd, ::getpid());
    writeText(fd, "\nbacktrace:\n");
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// Restores the default action and delivers the signal again, so the process
// ends the way it would have without the handler.
void reraise(int sig)
{
    struct sigaction defaultAction;
    std::memset(&defaultAction, 0, sizeof(defaultAction));
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(sig, &defaultAction, nullptr);
    ::raise(sig);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

void onCrash(int sig, siginfo_t *info, void *)
{
    // A second thread crashing while the first writes its report ends the
    // process at once; the crash signals are blocked on the handling thread.
    if (!g_handling.exchange(true) && !KXDebugger::isDebuggerPresent()) {
        writeReport(sig, info);
        KXSingleInstance::abandonAllForCrash();
    }
    reraise(sig);
}

} // namespace

QString KXCrashHandler::executableDumpDir()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path()
        + QStringLiteral("/dmp");
}

bool KXCrashHandler::install(const QString &dumpDir)
{
    const QByteArray dir = QFile::encodeName(dumpDir);
    if (dir.isEmpty() || std::size_t(dir.size()) >= sizeof(g_dumpDir))
        return false;
    std::memcpy(g_dumpDir, dir.constData(), std::size_t(dir.size()) + 1);

    // Load what the handler will need now, so it does not have to at the crash:
    // the time-zone data and the unwinder behind backtrace().
    ::tzset();
    void *frame[1];
    ::backtrace(frame, 1);

    // A core file would be a full memory image, session secrets included.
    struct rlimit core;
    if (::getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur != 0) {
        core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &core);
    }

    // Lets the handler run after a stack overflow on the installing thread.
    stack_t altStack;
    std::memset(&altStack, 0, sizeof(altStack));
    altStack.ss_sp = g_altStack;
    altStack.ss_size = kAltStackSize;
    ::sigaltstack(&altStack, nullptr);

    struct sigaction handler;
    std::memset(&handler, 0, sizeof(handler));
    handler.sa_sigaction = onCrash;
    handler.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&handler.sa_mask);
    for (const int sig : kCrashSignals)
        sigaddset(&handler.sa_mask, sig);
    bool ok = true;
    for (const int sig : kCrashSignals)
        ok = ::sigaction(sig, &handler, nullptr) == 0 && ok;
    return ok;
}
