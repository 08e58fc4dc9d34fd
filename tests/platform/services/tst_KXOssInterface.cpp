/*
 * Runs the object-store client against a fake store in a temporary folder. AddTask queues a
 * TaskItem, the workers that InitOss starts carry it out, and the outcome comes back as a
 * KXOssEvent signal that the tests record: 200 for success, uint(-1) for failure. The client is
 * one object for the whole process, so cleanup() ends the workers and resets the timings after
 * each slot. Transfers run on worker threads, so the tests wait for results with the QTRY macros,
 * which also run the event loop that delivers the reports.
 */
#include "platform/services/KXOssInterface.h"

#include "platform/core/KXAppPaths.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssDownloadDB.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXSignalRecord.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QFile>
#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>
#include <thread>

namespace {

const QString kBucket = QStringLiteral("bucket");
const QString kKeyId = QStringLiteral("test-id");
const QString kSecret = QStringLiteral("test-secret");

// Byte i is i * 13 + i / 1000, cut to eight bits. The first term alone would repeat after 256
// bytes; the second shifts it by one every 1000 bytes, so a chunk written at the wrong place shows
// up in the comparison. Byte 20 is 260 cut to 4, byte 1000 is 13001 cut to 201. The product fits
// an int up to about 165 million bytes.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 13 + i / 1000) & 0xff);
    return data;
}

// A file that cannot be opened gives the same empty result as an empty file, so compare with
// non-empty content where the difference matters.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders on the way and overwrites an existing file. True only if the data was taken
// in full.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The key id may be left out: getTaskItem() finds a task by its url as well, as
// batchQueuesAsSingleTasks() does with bat/b.
KXFileInfo fileInfo(const QString &url, const QString &localPath, const QString &keyId = QString())
{
    KXFileInfo info;
    info.m_url = url;
    info.m_localPath = localPath;
    info.m_keyId = keyId;
    return info;
}

// Builds a queue from two strings of digits, one digit per task. "122" with "010" gives three
// tasks of priority 1, 2 and 2, the second one in state 1. Both strings must have the same length,
// since states is read at the index of priors.
QVector<std::shared_ptr<TaskItem>> tasks(const QString &priors, const QString &states)
{
    QVector<std::shared_ptr<TaskItem>> list;
    for (int i = 0; i < priors.size(); ++i) {
        auto task = std::make_shared<TaskItem>();
        task->prior = TaskPrior(priors.at(i).digitValue());
        task->state = states.at(i).digitValue();
        list.append(task);
    }
    return list;
}

} // namespace

class tst_KXOssInterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void chooseTask_data();
    void chooseTask();
    void splitScaledKey_data();
    void splitScaledKey();
    void getLocalPath_data();
    void getLocalPath();
    void ownPhoneNamesTheFolderOnAnyThread();
    void duplicateTasksDropped();
    void batchQueuesAsSingleTasks();
    void repeatedInitKeepsThreeWorkers();
    void queuedDownloadThenRequeued();
    void reportsReachTheWindowThreadInOrder();
    void finishCodes_data();
    void finishCodes();
    void progressIsThrottled();
    void uninitAbortsStalledTransfer();
    void downloadFileWaitsForRunningTask();
    void recordedCopyIsReused();
    void uploads();
    void imageInfo();

private:
    KXOssInterface *oss() { return KXOssInterface::GetInstance(); }
    void initOss();
    QTemporaryDir m_appDir;
    QTemporaryDir m_storeDir;
    KXObjectStoreFake m_fake;
};

void tst_KXOssInterface::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    KXTestEnv::useAppDir(m_appDir.path());
    // The fake is started with the same id and secret that initOss() later passes to the client.
    QVERIFY2(m_fake.start(m_storeDir.path(), kKeyId, kSecret), qPrintable(m_fake.errorString()));
    KXOssInterface::Timings timings;
    timings.idlePollMs = 20;
    oss()->setTimings(timings);
}

void tst_KXOssInterface::init()
{
    // Objects, faults and the request log would otherwise carry over. recordedCopyIsReused(), for
    // one, counts the GET requests and needs to start from none.
    QVERIFY(m_fake.reset());
}

void tst_KXOssInterface::cleanup()
{
    // Runs after slots that started no workers and after the one that has already called UninitOss
    // itself, so the call must accept both cases. A new Timings object then undoes the stall
    // timeout set by downloadFileWaitsForRunningTask().
    oss()->UninitOss();
    QCOMPARE(oss()->workerCount(), 0);
    KXOssInterface::Timings timings;
    timings.idlePollMs = 20;
    oss()->setTimings(timings);
}

void tst_KXOssInterface::cleanupTestCase()
{
    m_fake.stop();
}

void tst_KXOssInterface::initOss()
{
    // A failed check returns from this helper and not from the calling slot, which runs on
    // although it is already marked as failed.
    QVERIFY(oss()->InitOss(m_fake.endpoint(), kKeyId, kSecret, kBucket,
                           QStringLiteral("img.example.com")));
}

void tst_KXOssInterface::chooseTask_data()
{
    QTest::addColumn<QString>("priors");
    QTest::addColumn<QString>("states");
    // The lowest priority that the asking worker accepts. The result is an index into the queue,
    // or -1 if no task suits.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("chosen");

    QTest::newRow("empty list") << "" << "" << 0 << -1;
    QTest::newRow("low task, low worker") << "0" << "0" << 0 << 0;
    QTest::newRow("low task, normal worker") << "0" << "0" << 1 << -1;
    QTest::newRow("low task, high worker") << "0" << "0" << 2 << -1;
    QTest::newRow("high task, any worker") << "2" << "0" << 2 << 0;
    // Two tasks share the highest priority at index 1 and 2, and the one queued earlier wins.
    QTest::newRow("highest first") << "122" << "000" << 0 << 1;
    QTest::newRow("equal priorities in queue order") << "22" << "00" << 0 << 0;
    // Index 1 has the highest priority but is in state 1, so the choice passes to its equal at
    // index 2.
    QTest::newRow("running ones skipped") << "122" << "010" << 0 << 2;
    // The better task at index 1 is finished, which leaves the lower one at index 0.
    QTest::newRow("finished ones skipped") << "12" << "03" << 0 << 0;
}

void tst_KXOssInterface::chooseTask()
{
    QFETCH(QString, priors);
    QFETCH(QString, states);
    QFETCH(int, level);
    QFETCH(int, chosen);
    QCOMPARE(KXOssInterface::chooseTask(tasks(priors, states), level), chosen);
}

void tst_KXOssInterface::splitScaledKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<QString>("objectKey");
    QTest::addColumn<QString>("process");

    const QString q = QStringLiteral("image/quality,Q_60/resize,m_lfit,");
    // The part before the at sign is the stored object. The two numbers become w and h, and the
    // last extension becomes the output format, whatever the object's own extension is.
    QTest::newRow("square") << "message/a.png@100h_100w.png" << true << "message/a.png"
                            << q + "w_100,h_100/format,png";
    QTest::newRow("first number is the width") << "a@1000w_60h.jpg" << true << "a"
                                               << q + "w_1000,h_60/format,jpg";
    // The ending must match the pattern exactly: four letters, a one-digit number or trailing text
    // make it an ordinary key, which the function reports with false.
    QTest::newRow("four-letter extension") << "a@100h_100w.jpeg" << false << "" << "";
    QTest::newRow("one-digit number") << "a@1h_100w.png" << false << "" << "";
    QTest::newRow("text after extension") << "a@100h_100w.png.x" << false << "" << "";
    // Nothing stands before the at sign, so there would be no object to scale.
    QTest::newRow("at sign first") << "@100h_100w.png" << false << "" << "";
    QTest::newRow("plain key") << "message/a.png" << false << "" << "";
}

void tst_KXOssInterface::splitScaledKey()
{
    QFETCH(QString, key);
    QFETCH(bool, scaled);
    QFETCH(QString, objectKey);
    QFETCH(QString, process);
    QString gotKey;
    QString gotProcess;
    QCOMPARE(KXOssInterface::splitScaledKey(key, &gotKey, &gotProcess), scaled);
    // Both texts start out empty and the refused rows expect them empty, so a false result must
    // not leave half a split behind.
    QCOMPARE(gotKey, objectKey);
    QCOMPARE(gotProcess, process);
}

void tst_KXOssInterface::getLocalPath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("relative"); // under rec/files; empty: refused

    QTest::newRow("empty") << "" << "";
    QTest::newRow("key") << "message/a.png" << "message/a.png";
    // Scheme, host and query are dropped and the path alone names the local file. The next row
    // shows that the kind of host makes no difference.
    QTest::newRow("address with .com and query")
            << "http://bucket.oss.aliyuncs.com/message/a.png?x=1" << "message/a.png";
    QTest::newRow("address of another host") << "http://10.0.0.1:8080/message/a.png"
                                             << "message/a.png";
    QTest::newRow("https address") << "https://10.0.0.1:8080/m/b.png" << "m/b.png";
    // Two backslashes at run time, which become a single slash.
    QTest::newRow("backslashes") << "message\\\\a.png" << "message/a.png";
    QTest::newRow("parent segment") << "../outside.txt" << "";
    // Starts inside a subfolder but climbs higher than it went down: the first step back leaves
    // message, the next two leave rec/files. It is refused, not shortened.
    QTest::newRow("parent inside the key") << "message/../../../x" << "";
    QTest::newRow("parent in an address") << "http://h/../../etc/passwd" << "";
    QTest::newRow("parent with backslashes") << "..\\..\\x" << "";
    QTest::newRow("control character") << QStringLiteral("a\x01.png") << "";
}

void tst_KXOssInterface::getLocalPath()
{
    QFETCH(QString, address);
    QFETCH(QString, relative);
    const QString expected =
            relative.isEmpty() ? QString() : KXAppPaths::path(QStringLiteral("rec/files/") + relative);
    QCOMPARE(oss()->getLocalPath(address), expected);
    // The call also creates the folder, so a caller can write to the returned path at once.
    if (!expected.isEmpty())
        QVERIFY(QFileInfo(expected).absoluteDir().exists());
}

void tst_KXOssInterface::ownPhoneNamesTheFolderOnAnyThread()
{
    // The phone is a value the object store holds: a worker's thread gets
    // the same folder as the window thread, without the context.
    oss()->setOwnPhone(QStringLiteral("13800000000"));
    const QString expected = KXAppPaths::path(QStringLiteral("rec/files/13800000000/message/a.png"));
    QString elsewhere;
    std::unique_ptr<QThread> worker(QThread::create([&elsewhere] {
        elsewhere = KXOssInterface::GetInstance()->getLocalPath(QStringLiteral("message/a.png"));
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    // Reset before the comparison, because a failed check leaves the slot and the folder would
    // stay set for the slots after it.
    oss()->setOwnPhone(QString());
    QCOMPARE(elsewhere, expected);
}

void tst_KXOssInterface::duplicateTasksDropped()
{
    // Without workers the tasks stay queued; taskId shows what was queued.
    oss()->AddTask(fileInfo("dup/a", "/tmp/x/a", "k-dup"), TaskDownload, TaskPriorNormal);
    const std::shared_ptr<TaskItem> first = oss()->getTaskItem("k-dup");
    QVERIFY(first);
    // Same key id as the queued task, so it is dropped although url and path differ.
    oss()->AddTask(fileInfo("dup/other", "/tmp/x/b", "k-dup"), TaskDownload, TaskPriorNormal);
    KXFileInfo byMessage = fileInfo("dup/c", "/tmp/x/c");
    byMessage.m_msgId = QStringLiteral("k-dup"); // compared with queued key ids
    oss()->AddTask(byMessage, TaskDownload, TaskPriorNormal);
    oss()->AddTask(fileInfo("dup/a", "/tmp/x/a"), TaskDownload, TaskPriorNormal); // same url, path
    // Accepted: the url is the same but it goes to another file, so this is a separate download.
    // The lookup by url below still returns the earlier task.
    oss()->AddTask(fileInfo("dup/a", "/tmp/x/a2"), TaskDownload, TaskPriorNormal); // other path
    const std::shared_ptr<TaskItem> second = oss()->getTaskItem("dup/a");
    QCOMPARE(second, first);

    oss()->AddTask(fileInfo("dup/z", "/tmp/x/z", "k-z"), TaskDownload, TaskPriorNormal);
    // Dropped tasks use up no number. The first task has n, the copy to a2 has n + 1 and this one
    // n + 2, so exactly one of the four calls in between was accepted.
    QCOMPARE(oss()->getTaskItem("k-z")->taskId, first->taskId + 2);
    QVERIFY(!oss()->getTaskItem("k-none"));

    // The queued ones run (and fail: no such objects) once the workers start.
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    // Three failed downloads: slow under the sanitizers on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
    // The task may still be listed for a moment after its report, so its removal is awaited.
    QTRY_VERIFY(!oss()->getTaskItem("k-z"));
}

void tst_KXOssInterface::batchQueuesAsSingleTasks()
{
    oss()->AddTask(fileInfo("bat/before", "/tmp/y/before", "k-bat0"), TaskDownload, TaskPriorNormal);
    const std::shared_ptr<TaskItem> before = oss()->getTaskItem("k-bat0");
    QVERIFY(before);
    // Duplicates of a queued task and of an earlier one of the same batch
    // are dropped, in order, as by AddTask.
    oss()->AddTasks({fileInfo("bat/a", "/tmp/y/a", "k-bat"), fileInfo("bat/other", "/tmp/y/o", "k-bat"),
                     fileInfo("bat/b", "/tmp/y/b"), fileInfo("bat/b", "/tmp/y/b"),
                     fileInfo("bat/before2", "/tmp/y/before2", "k-bat0"), fileInfo("bat/c", "/tmp/y/c", "k-batc")},
                    TaskDownload, TaskPriorHigh);
    const std::shared_ptr<TaskItem> first = oss()->getTaskItem("k-bat");
    QVERIFY(first);
    QCOMPARE(first->fileInfo.m_url, QStringLiteral("bat/a"));
    // Of the six files in the batch three are queued. With n for k-bat0, bat/a gets n + 1, bat/b n
    // + 2 and bat/c n + 3. These checks come before initOss(), while nothing can take the tasks
    // away.
    QCOMPARE(first->taskId, before->taskId + 1);
    QCOMPARE(first->prior, TaskPriorHigh);
    QCOMPARE(first->taskType, TaskDownload);
    QCOMPARE(oss()->getTaskItem("bat/b")->taskId, before->taskId + 2);
    QCOMPARE(oss()->getTaskItem("k-batc")->taskId, before->taskId + 3);
    // An empty batch is allowed and adds nothing.
    oss()->AddTasks({}, TaskDownload, TaskPriorNormal);

    // The workers take the batch like any other tasks.
    initOss();
    // None of these objects exists in the fake, so the downloads fail. Leaving the queue is what
    // shows that a worker had them.
    for (const char *key : {"k-bat0", "k-bat", "bat/b", "k-batc"})
        QTRY_VERIFY_WITH_TIMEOUT(!oss()->getTaskItem(QString::fromLatin1(key)), 30000);
}

void tst_KXOssInterface::repeatedInitKeepsThreeWorkers()
{
    initOss();
    initOss();
    initOss();
    // Each call could have added its own three; the count must stay at three and not reach nine.
    QTRY_COMPARE(oss()->workerCount(), 3);
    QVERIFY(oss()->isInitialized());
}

void tst_KXOssInterface::queuedDownloadThenRequeued()
{
    // Three MiB and 17 bytes, so that a transfer in round pieces ends with a short one.
    const QByteArray data = pattern(3 * 1024 * 1024 + 17);
    QVERIFY(m_fake.putObject(kBucket, "q/big.bin", data));
    const QString local = oss()->getLocalPath("q/big.bin");
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    oss()->AddTask(fileInfo("q/big.bin", local, "k-q"), TaskDownload, TaskPriorNormal);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), 200u);
    QCOMPARE(finished.at(0).at(0).value<KXFileInfo>().m_localPath, local);
    QCOMPARE(readFile(local), data);
    // Needed before the same file is added again: while the old task is still listed, the new one
    // would be dropped as a duplicate and the second report would not come.
    QTRY_VERIFY(!oss()->getTaskItem("k-q"));

    oss()->AddTask(fileInfo("q/big.bin", local, "k-q"), TaskDownload, TaskPriorNormal);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(1).toUInt(), 200u);
}

// A report's receiver on the window thread, registered as the windows are.
class ReportReceiver : public QObject
{
    Q_OBJECT
public:
    struct Report
    {
        QString transfer;
        uint value = 0;
        // Compared as part of the report, so one delivered on a wrong thread fails the test even
        // if its value and place are right.
        bool onWindowThread = false;
        bool operator==(const Report &other) const
        {
            return transfer == other.transfer && value == other.value
                    && onWindowThread == other.onWindowThread;
        }
    };
    QVector<Report> reports;

public slots:
    void on_report(const KXFileInfo &file, uint value)
    {
        // thread() is the thread that created the receiver, here the one running the test.
        reports.append({file.m_keyId, value, QThread::currentThread() == thread()});
    }
};

void tst_KXOssInterface::reportsReachTheWindowThreadInOrder()
{
    // Several threads report at once; the order they reported in is taken
    // under a lock of the test's. Each report must reach the window's
    // receiver in that order, emitted on the window thread itself, so that
    // no report value is handed across threads by Qt's own queue.
    ReportReceiver receiver;
    // The slot is given as text and matched at run time, so its parameter types must stay in step
    // with those of the signal.
    oss()->RegisterEvent(&receiver, SLOT(on_report(KXFileInfo, uint)), RegisterUploadProcess);
    oss()->RegisterEvent(&receiver, SLOT(on_report(KXFileInfo, uint)), RegisterUploadFinished);
    std::mutex lock;
    QVector<ReportReceiver::Report> expected;
    std::mutex emittedLock;
    QSet<QThread *> emittedOn;
    const QMetaObject::Connection emission =
            QObject::connect(oss()->eventObject(), &KXOssEvent::UploadProcess, [&] {
                std::lock_guard<std::mutex> guard(emittedLock);
                emittedOn.insert(QThread::currentThread());
            });

    constexpr int kThreads = 4;
    constexpr int kReportsEach = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto task = std::make_shared<TaskItem>(fileInfo(QStringLiteral("o/%1").arg(t), QString(),
                                                            QStringLiteral("k-order-%1").arg(t)),
                                                   TaskUpload, TaskPriorNormal);
            for (int i = 0; i < kReportsEach; ++i) {
                // Held over both the report and the entry in expected. If it were released in
                // between, another thread could report first and the two orders would differ.
                std::lock_guard<std::mutex> guard(lock);
                // Runs up to 149: notifyEvent passes the progress on as it is, without a limit at
                // 100.
                task->progress = i;
                oss()->notifyEvent(task, RegisterUploadProcess);
                expected.append({task->fileInfo.m_keyId, uint(i), true});
            }
            std::lock_guard<std::mutex> guard(lock);
            // The value of a finish report comes from the state, and Done yields the 200 expected
            // below.
            task->state = TaskItem::Done;
            oss()->notifyEvent(task, RegisterUploadFinished);
            expected.append({task->fileInfo.m_keyId, 200u, true});
        });
    }
    // No event loop runs while this thread waits here, so a reporting thread must not wait for its
    // report to be delivered, or neither would get any further.
    for (std::thread &thread : threads)
        thread.join();

    // A report made on the window thread comes after those still waiting,
    // and all of them are through when the call returns.
    std::lock_guard<std::mutex> guard(lock);
    auto last = std::make_shared<TaskItem>(fileInfo("o/last", QString(), "k-order-last"), TaskUpload,
                                           TaskPriorNormal);
    last->progress = 7;
    oss()->notifyEvent(last, RegisterUploadProcess);
    expected.append({QStringLiteral("k-order-last"), 7u, true});
    // The lambda refers to locals of this slot and has to be disconnected before they go.
    QObject::disconnect(emission);
    // Four threads with 150 progress reports and one finish each, and the last report from this
    // thread: 605. The size is compared first because it gives the clearer message when a report
    // is lost.
    QCOMPARE(receiver.reports.size(), expected.size());
    QCOMPARE(receiver.reports, expected);
    std::lock_guard<std::mutex> emittedGuard(emittedLock);
    QCOMPARE(emittedOn, QSet<QThread *>{QThread::currentThread()});
}

void tst_KXOssInterface::finishCodes_data()
{
    QTest::addColumn<QString>("url"); // "{fake}" stands for the fake's address
    QTest::addColumn<QString>("fault");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QByteArray>("content"); // of the local file afterwards

    const QByteArray object = "object body";
    QTest::newRow("key") << "f/a.txt" << "" << 200u << object;
    // A failed download must leave the earlier local file as it was, hence "old" in the failing
    // rows.
    QTest::newRow("missing key") << "f/none.txt" << "" << uint(-1) << QByteArray("old");
    QTest::newRow("address") << "{fake}/bucket/f/a.txt" << "" << 200u << object;
    QTest::newRow("failing address") << "{fake}/bucket/f/a.txt" << "fail" << uint(-1)
                                     << QByteArray("old");
    QTest::newRow("address dropped mid-body") << "{fake}/bucket/f/a.txt" << "drop" << uint(-1)
                                              << QByteArray("old");
    // The fake puts a line with the processing text before the object's body, which proves that
    // the key was split and the scaling was asked of the store.
    QTest::newRow("scaled key") << "f/a.txt@100h_100w.png" << "" << 200u
                                << "SCALED image/quality,Q_60/resize,m_lfit,w_100,h_100/format,png\n"
                                           + object;
    QTest::newRow("empty url") << "" << "" << uint(-1) << QByteArray("old");
}

void tst_KXOssInterface::finishCodes()
{
    QFETCH(QString, url);
    QFETCH(QString, fault);
    QFETCH(uint, code);
    QFETCH(QByteArray, content);
    QVERIFY(m_fake.putObject(kBucket, "f/a.txt", "object body"));
    if (!fault.isEmpty())
        QVERIFY(m_fake.setFault(kBucket, "f/a.txt", fault, 1, 4));
    // The fake's address is known at run time only, so the rows carry a placeholder.
    url.replace(QLatin1String("{fake}"), m_fake.endpoint());
    // The row's name makes a separate target, so a file left by one row cannot pass for the result
    // of another.
    const QString local = KXAppPaths::path(QStringLiteral("rec/files/codes/") + QTest::currentDataTag());
    QVERIFY(writeFile(local, "old"));

    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    KXFileInfo info = fileInfo(url, local, QStringLiteral("k-codes"));
    // The target already exists with old content; override asks for a new fetch in spite of a copy
    // at hand.
    info.m_override = true;
    oss()->AddTask(info, TaskDownload, TaskPriorHigh);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), code);
    QCOMPARE(readFile(local), content);
    // Holds for both outcomes: neither a finished nor a broken transfer may leave a partial file
    // beside the target.
    QVERIFY(!QFile::exists(local + ".temp"));
}

void tst_KXOssInterface::progressIsThrottled()
{
    QVERIFY(m_fake.putObject(kBucket, "p/big.bin", pattern(4 * 1024 * 1024)));
    KXSignalRecord progress(oss()->eventObject(), &KXOssEvent::DownloadProcess);
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    oss()->AddTask(fileInfo("p/big.bin", oss()->getLocalPath("p/big.bin"), "k-p"), TaskDownload,
                   TaskPriorNormal);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(progress.count() >= 2);
    // The whole per cent values from 0 to 100 make 101, the most that can come if none is
    // repeated. The loop below checks the repeats themselves.
    QVERIFY(progress.count() <= 101);
    // Reports are delivered in the order they were made, so after the finish report the progress
    // list is complete and its last entry is final.
    QCOMPARE(progress.last().at(1).toUInt(), 100u);
    QSet<uint> seen;
    for (const QVariantList &report : progress.all()) {
        const uint value = report.at(1).toUInt();
        QVERIFY(value <= 100);
        QVERIFY2(!seen.contains(value), "a per cent value was sent twice");
        seen.insert(value);
    }
}

void tst_KXOssInterface::uninitAbortsStalledTransfer()
{
    QVERIFY(m_fake.putObject(kBucket, "s/stall.bin", pattern(200000)));
    QVERIFY(m_fake.setFault(kBucket, "s/stall.bin", KXObjectStoreFake::Stall, 5, 100));
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    oss()->AddTask(fileInfo("s/stall.bin", oss()->getLocalPath("s/stall.bin"), "k-s"),
                   TaskDownload, TaskPriorNormal);
    // Waits until the store has seen the request. Stopping earlier could catch the task still
    // queued, which is not the case meant here.
    QTRY_VERIFY(!m_fake.requests("GET").isEmpty());
    // The shared pointer keeps the task alive after the client has let go of it, so its state can
    // be read once the workers are gone.
    const std::shared_ptr<TaskItem> task = oss()->getTaskItem("k-s");
    QVERIFY(task);
    QCOMPARE(task->state.load(), int(TaskItem::Running));
    oss()->UninitOss();
    // No waiting here: UninitOss returns after the workers have ended and the aborted task has its
    // final state. The report alone still needs the event loop.
    QCOMPARE(oss()->workerCount(), 0);
    QCOMPARE(task->state.load(), int(TaskItem::Failed));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), uint(-1));
}

void tst_KXOssInterface::downloadFileWaitsForRunningTask()
{
    KXOssInterface::Timings timings;
    timings.idlePollMs = 20;
    timings.stallTimeoutSecs = 2; // the queued transfer gives up on its own
    oss()->setTimings(timings);
    const QByteArray data = pattern(50000);
    QVERIFY(m_fake.putObject(kBucket, "w/file.bin", data));
    QVERIFY(m_fake.setFault(kBucket, "w/file.bin", KXObjectStoreFake::Stall, 1, 10));
    const QString local = oss()->getLocalPath("w/file.bin");
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    initOss();
    oss()->AddTask(fileInfo("w/file.bin", local, "k-w"), TaskDownload, TaskPriorNormal);
    QTRY_VERIFY(!m_fake.requests("GET").isEmpty());

    KXFileInfo same = fileInfo("w/file.bin", local, "k-w");
    // Made while the queued task is fetching the same file. The call waits for that task to give
    // up and then fetches the object itself, so two transfers do not write to one target.
    QVERIFY(oss()->DownloadFile(same, OssConfigInfo()));
    // The queued transfer ended before this call fetched the file; its
    // report comes through the window thread's loop.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), uint(-1));
    QCOMPARE(readFile(local), data);
}

void tst_KXOssInterface::recordedCopyIsReused()
{
    const QString recorded = KXAppPaths::path("rec/files/recorded/r.bin");
    QVERIFY(writeFile(recorded, "recorded copy"));
    KXOssDownloadDB db;
    db.saveRecord(fileInfo("r/r.bin", recorded));
    QCOMPARE(db.queryLocalPath("r/r.bin"), recorded);
    // Urls are looked up with their case, as object keys that differ in case are different
    // objects.
    QVERIFY(db.queryLocalPath("R/r.bin").isNull());

    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::DownloadFinished);
    // No local path is given; the one from the record must be filled in, as the report shows.
    KXFileInfo info = fileInfo("r/r.bin", QString());
    QVERIFY(oss()->DownloadFile(info, OssConfigInfo())); // no client needed
    // Called on the window thread, so the report is delivered before DownloadFile returns and
    // needs no wait.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), 200u);
    QCOMPARE(finished.at(0).at(0).value<KXFileInfo>().m_localPath, recorded);

    // With override the object is fetched again.
    QVERIFY(m_fake.putObject(kBucket, "r/r.bin", "fresh"));
    initOss();
    const QString target = KXAppPaths::path("rec/files/recorded/r2.bin");
    KXFileInfo again = fileInfo("r/r.bin", target);
    again.m_override = true;
    QVERIFY(oss()->DownloadFile(again, OssConfigInfo()));
    QCOMPARE(readFile(target), QByteArray("fresh"));
    // One request for both downloads: the first was answered from the record without asking the
    // store.
    QCOMPARE(m_fake.requests("GET").size(), 1);
}

void tst_KXOssInterface::uploads()
{
    const QString local = KXAppPaths::path("rec/files/up/u.bin");
    const QByteArray data = pattern(300000);
    QVERIFY(writeFile(local, data));
    KXSignalRecord finished(oss()->eventObject(), &KXOssEvent::UploadFinished);
    KXSignalRecord progress(oss()->eventObject(), &KXOssEvent::UploadProcess);
    initOss();

    oss()->AddTask(fileInfo("up/queued.bin", local, "k-u"), TaskUpload, TaskPriorNormal);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toUInt(), 200u);
    QCOMPARE(m_fake.object(kBucket, "up/queued.bin"), data);

    // A full address instead of a key: the upload must take bucket and key out of it and end up at
    // the same place.
    KXFileInfo byAddress = fileInfo(m_fake.url(kBucket, "up/address.bin"), local);
    QVERIFY(oss()->UploadFile(byAddress));
    QCOMPARE(m_fake.object(kBucket, "up/address.bin"), data);
    QCOMPARE(finished.count(), 1); // synchronous uploads send no finish signal
    // Progress is reported for a synchronous upload too, and its last value is 100.
    QTRY_COMPARE(progress.last().at(1).toUInt(), 100u);

    KXFileInfo missing = fileInfo("up/missing.bin", local + ".none");
    // The local file does not exist, so the call returns false.
    QVERIFY(!oss()->UploadFile(missing));
}

void tst_KXOssInterface::imageInfo()
{
    // The length is given because the data holds zero bytes, at the first of which a plain C
    // string would end. The last two groups of four are the width, 0x30 or 48, and the height,
    // 0x10 or 16. The 24 bytes stop right there, so the size must be found without the rest of the
    // image.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x10", 24);
    QVERIFY(m_fake.putObject(kBucket, "i/a.png", png));
    QCOMPARE(oss()->getImageInfo("i/a.png").width, 0u); // no client yet
    initOss();
    const ImageInfo info = oss()->getImageInfo("i/a.png");
    QCOMPARE(info.width, 48u);
    QCOMPARE(info.height, 16u);
    QCOMPARE(info.fileSize, 24u);
    QCOMPARE(info.format, QStringLiteral("png"));
    const ImageInfo none = oss()->getImageInfo("i/none.png");
    // A missing object gives an empty result rather than an error, so callers can tell it by the
    // file size 0.
    QCOMPARE(none.fileSize, 0u);
    QVERIFY(none.format.isEmpty());
}

QTEST_MAIN(tst_KXOssInterface)
#include "tst_KXOssInterface.moc"
