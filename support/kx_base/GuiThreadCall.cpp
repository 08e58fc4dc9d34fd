#include "support/kx_base/GuiThreadCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <mutex>

namespace GuiThreadCallLocal {

// Work crosses to another thread through a queue under a lock of our own,
// and what Qt carries is a runner without state. The thread sanitizer sees
// this lock, not the one inside Qt's queues, so it sees the work's captured
// values handed over in order.
struct Mailbox
{
    std::mutex mutex;
    std::deque<std::function<void()>> work;

    void put(std::function<void()> item)
    {
        std::lock_guard<std::mutex> guard(mutex);
        work.push_back(std::move(item));
    }

    // The oldest item; each runner takes one, so the order holds.
    void runOne()
    {
        std::function<void()> item;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (work.empty())
                return;
            item = std::move(work.front());
            work.pop_front();
        }
        item();
    }
};

Mailbox &guiMailbox()
{
    static Mailbox mailbox;
    return mailbox;
}

Mailbox &poolMailbox()
{
    static Mailbox mailbox;
    return mailbox;
}

void queueToGui(QCoreApplication *app, std::function<void()> work)
{
    guiMailbox().put(std::move(work));
    QMetaObject::invokeMethod(app, [] { guiMailbox().runOne(); }, Qt::QueuedConnection);
}

} // namespace GuiThreadCallLocal

bool isGuiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void callOnGuiThread(std::function<void()> work)
{
    if (isGuiThread()) {
        work();
        return;
    }
    GuiThreadCallLocal::queueToGui(QCoreApplication::instance(), std::move(work));
}

void postToGuiThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    GuiThreadCallLocal::queueToGui(app, std::move(work));
}

void runOnPool(std::function<void()> work)
{
    GuiThreadCallLocal::poolMailbox().put(std::move(work));
    QThreadPool::globalInstance()->start([] { GuiThreadCallLocal::poolMailbox().runOne(); });
}
