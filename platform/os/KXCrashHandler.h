#pragma once

#include <QString>

#include <cstddef>

class QDateTime;

// Writes a short text report when the process crashes (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT), releases every single-instance key and lets the
// signal end the process as it would have without us. The report names the
// signal and lists the stack as addresses and symbols; it never holds memory
// contents, since the process holds the session's secrets. For the same
// reason installing turns off core files. With a debugger attached nothing is
// written.
//
// The handler runs on the crashing thread, which may hold any lock of the
// process, so it does only async-signal-safe work and runs no shutdown of
// the application's own: stopping threads or services there would hang or
// end in std::terminate instead of a report. The orderly shutdown belongs to
// the normal exit paths; what the kernel frees at exit needs none.
class KXCrashHandler
{
public:
    static constexpr std::size_t kDumpNameSize = 32;

    // Reports go to dumpDir (created at the crash), one file per crash named by
    // the local time (dumpFileName()); a crash in the same second replaces the
    // earlier file. Installing again replaces the folder. False when the
    // handlers could not be installed or the folder path is too long.
    static bool install(const QString &dumpDir);

    // "dmp" in the folder of the running executable.
    static QString executableDumpDir();

    // "YYYYMMDD-hhmmss.dmp" of a local time, every field zero-padded.
    static QString dumpFileName(const QDateTime &localTime);

    // The same name written into out (kDumpNameSize bytes, zero-terminated)
    // without allocating, for use inside a signal handler.
    static void formatDumpFileName(int year, int month, int day, int hour, int minute, int second,
                                   char *out) noexcept;
};
