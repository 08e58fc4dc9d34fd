// A child process for the OS-seam tests.
//   hold <key> <data>          takes the key, prints "taken" or "refused", keeps
//                              it until stdin closes
//   probe <key>                prints "1" or "0" and the key's text
//   crash <marker> <segv|abort|fpe>
//                              installs the crash filter before any
//                              application object exists, as the client does
//                              (its action writes the marker file), and
//                              crashes as asked
#include "platform/core/AppHelper.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

char g_marker[4096];

void writeMarker()
{
    const int fd = ::open(g_marker, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        const char text[] = "action ran\n";
        if (::write(fd, text, sizeof(text) - 1) < 0)
            ::_exit(3);
        ::close(fd);
    }
}

int hold(const QString &key, const QString &data)
{
    const bool taken = AppHelper::registerKeyInSharedMemory(key, data);
    std::printf("%s\n", taken ? "taken" : "refused");
    std::fflush(stdout);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    in.readAll();
    AppHelper::unregisterKeyInSharedMemory();
    return 0;
}

int probe(const QString &key)
{
    const bool taken = AppHelper::isKeyRegisterInSharedMemory(key);
    const QString data = AppHelper::getRegisterData(key);
    std::printf("%d\n%s", taken ? 1 : 0, data.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

int crash(const char *marker, const char *kind)
{
    std::strncpy(g_marker, marker, sizeof(g_marker) - 1);
    AppHelper::setUnhandledExceptionFilter(writeMarker);
    if (std::strcmp(kind, "segv") == 0) {
        // A real fault on a mapped but inaccessible page.
        void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int *>(page) = 1;
    } else if (std::strcmp(kind, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(kind, "fpe") == 0) {
        std::raise(SIGFPE);
    }
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "crash") == 0)
        return crash(argv[2], argv[3]);

    QCoreApplication app(argc, argv);
    // Deliberately not the executable's name: a lock that judged its holder
    // by name would take this live holder for a dead one.
    QCoreApplication::setApplicationName(QStringLiteral("KeyHolderApp"));
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("hold") && args.size() == 4)
        return hold(args.at(2), args.at(3));
    if (mode == QLatin1String("probe") && args.size() == 3)
        return probe(args.at(2));
    return 1;
}
