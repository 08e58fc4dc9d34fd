#include "support/kx_base/KXWindowThreadWait.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>

#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcThreads, "kx.threads")

} // namespace

bool isWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void warnWindowThreadWait(const QString &what)
{
    static std::mutex guard;
    static QSet<QString> warned;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (warned.contains(what))
            return;
        warned.insert(what);
    }
    qCWarning(lcThreads).noquote() << what << "requested on the window thread";
}
