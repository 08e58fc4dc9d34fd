#include "platform/services/KXOssEvent.h"

#include <QtTest>

#include <mutex>
#include <thread>

// Without an application object there is no window thread to hand reports
// to: a tool or a test without one still gets them, on the reporting thread.
class tst_KXOssEvent : public QObject
{
    Q_OBJECT
private slots:
    void reportsArriveWithoutApplication();
};

void tst_KXOssEvent::reportsArriveWithoutApplication()
{
    QVERIFY(!QCoreApplication::instance());
    KXOssEvent event;
    std::mutex lock;
    QStringList reports;
    const auto record = [&](const KXFileInfo &file, uint value) {
        std::lock_guard<std::mutex> guard(lock);
        reports.append(file.m_keyId + QLatin1Char(' ') + QString::number(value));
    };
    QObject::connect(&event, &KXOssEvent::DownloadProcess, record);
    QObject::connect(&event, &KXOssEvent::DownloadFinished, record);
    std::thread worker([&event] {
        KXFileInfo file;
        file.m_keyId = QStringLiteral("k");
        for (uint percent : {0u, 50u, 100u})
            event.report(RegisterDownloadProcess, file, percent);
        event.report(RegisterDownloadFinished, file, 200u);
    });
    worker.join();
    std::lock_guard<std::mutex> guard(lock);
    QCOMPARE(reports, QStringList({"k 0", "k 50", "k 100", "k 200"}));
}

QTEST_APPLESS_MAIN(tst_KXOssEvent)
#include "tst_KXOssEvent.moc"
