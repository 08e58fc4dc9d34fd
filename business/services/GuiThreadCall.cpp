/*
 * Hands work to the GUI thread through Qt's event queue, or runs it directly when no application
 * object exists; callOnGuiThread also runs it directly on the GUI thread, while postToGuiThread
 * queues it even there.
 */
#include "business/services/GuiThreadCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void postToGuiThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
