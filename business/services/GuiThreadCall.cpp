#include "business/services/GuiThreadCall.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void callOnGuiThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
