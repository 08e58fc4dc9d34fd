// A child process for the OS-seam tests.
//   hold <key> <data>          takes the key, prints "taken" or "refused", keeps
//                              it until stdin closes
//   probe <key>                prints "1" or "0" and the key's text
//   crash <segv|abort|fpe|worker>
//                              installs the crash filter before any
//                              application object exists, as the client does,
//                              and crashes as asked; "worker" crashes on a
//                              worker thread that holds the lock the helper's
//                              own shutdown takes before it joins the worker
#include "platform/core/AppHelper.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/mman.h>

namespace {

// A real fault on a mapped but inaccessible page.
void touchInaccessiblePage()
{
    void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int *>(page) = 1;
}

// Stands in for the application's services: state under a lock and a worker
// thread that the orderly shutdown stops under that lock and joins.
std::mutex g_serviceMutex;
std::thread g_worker;

void shutdownServices()
{
    std::lock_guard<std::mutex> lock(g_serviceMutex);
    if (g_worker.joinable())
        g_worker.join();
}

void crashOnWorker()
{
    g_worker = std::thread([] {
        std::lock_guard<std::mutex> lock(g_serviceMutex);
        touchInaccessiblePage();
    });
    g_worker.join();
    shutdownServices();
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

int crash(const char *kind)
{
    AppHelper::setUnhandledExceptionFilter();
    if (std::strcmp(kind, "segv") == 0) {
        touchInaccessiblePage();
    } else if (std::strcmp(kind, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(kind, "fpe") == 0) {
        std::raise(SIGFPE);
    } else if (std::strcmp(kind, "worker") == 0) {
        crashOnWorker();
    }
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "crash") == 0)
        return crash(argv[2]);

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
