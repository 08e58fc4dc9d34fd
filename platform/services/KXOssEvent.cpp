#include "platform/services/KXOssEvent.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

struct PendingReport
{
    KXOssEvent *event = nullptr;
    RegisterType type = RegisterDownloadFinished;
    KXFileInfo file;
    uint value = 0;
};

// Reports cross to the window thread through this queue, under a lock of our
// own, and what Qt carries is a runner without state (as in GuiThreadCall).
// The thread sanitizer sees this lock, not the one inside Qt's queues, so it
// sees each file value handed over in order. Never destroyed: an event
// object may outlive any other static.
struct ReportMailbox
{
    std::mutex mutex;
    std::deque<PendingReport> reports;

    void put(PendingReport report)
    {
        std::lock_guard<std::mutex> guard(mutex);
        reports.push_back(std::move(report));
    }

    bool takeOldest(PendingReport *report)
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (reports.empty())
            return false;
        *report = std::move(reports.front());
        reports.pop_front();
        return true;
    }

    void forget(const KXOssEvent *event)
    {
        std::lock_guard<std::mutex> guard(mutex);
        reports.erase(std::remove_if(reports.begin(), reports.end(),
                                     [event](const PendingReport &report) { return report.event == event; }),
                      reports.end());
    }
};

ReportMailbox &mailbox()
{
    static ReportMailbox *box = new ReportMailbox;
    return *box;
}

QMetaMethod signalOf(RegisterType type)
{
    switch (type) {
    case RegisterUploadProcess:
        return QMetaMethod::fromSignal(&KXOssEvent::UploadProcess);
    case RegisterDownloadProcess:
        return QMetaMethod::fromSignal(&KXOssEvent::DownloadProcess);
    case RegisterUploadFinished:
        return QMetaMethod::fromSignal(&KXOssEvent::UploadFinished);
    case RegisterDownloadFinished:
        return QMetaMethod::fromSignal(&KXOssEvent::DownloadFinished);
    }
    return QMetaMethod();
}

} // namespace

KXOssEvent::KXOssEvent()
    : QObject(nullptr)
{
}

KXOssEvent::~KXOssEvent()
{
    mailbox().forget(this);
}

void KXOssEvent::report(RegisterType type, const KXFileInfo &file, uint value)
{
    if (!isSignalConnected(signalOf(type)))
        return;
    mailbox().put({this, type, file, value});
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        while (deliverOldest()) {
        }
        return;
    }
    // Each runner takes the oldest report, so the order holds also when a
    // receiver runs a nested loop.
    QMetaObject::invokeMethod(app, [] { deliverOldest(); }, Qt::QueuedConnection);
}

bool KXOssEvent::deliverOldest()
{
    PendingReport report;
    if (!mailbox().takeOldest(&report))
        return false;
    report.event->emitReport(report.type, report.file, report.value);
    return true;
}

void KXOssEvent::emitReport(RegisterType type, const KXFileInfo &file, uint value)
{
    switch (type) {
    case RegisterUploadProcess:
        emit UploadProcess(file, value);
        break;
    case RegisterDownloadProcess:
        emit DownloadProcess(file, value);
        break;
    case RegisterUploadFinished:
        emit UploadFinished(file, value);
        break;
    case RegisterDownloadFinished:
        emit DownloadFinished(file, value);
        break;
    }
}
