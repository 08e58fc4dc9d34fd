#pragma once

#include "platform/services/KXOssDownloadDB.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/TaskItem.h"

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QVector>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

class KXOssClient;
class KXFileInfo;
class QObject;

// Selects the store of DownloadFile: an empty endpoint means the shared
// client and bucket; otherwise a one-off client for this one transfer.
struct OssConfigInfo
{
    QString endpoint;
    QString accessKeyId;
    QString accessKeySecret;
    QString bucketName;
    QString host; // not used by the service
};

struct ImageInfo
{
    quint32 fileSize = 0;
    quint32 height = 0;
    quint32 width = 0;
    QString format;
};

// The one gateway to the object store: a queue of transfers served by three
// workers (each on a thread of its own) by priority, the rule from object
// addresses to files under "rec/files", and the event object of the reports.
//
// Threads: every operation may be called from any thread. DownloadFile,
// UploadFile and getImageInfo block the caller for the whole transfer.
// UninitOss blocks until the workers have ended; transfers in flight are
// aborted and end as failures.
class KXOssInterface
{
public:
    // Waits that tests shorten; the defaults are the product's.
    struct Timings
    {
        int idlePollMs = 100;
        int duplicateWaitSecs = 6;
        int stallTimeoutSecs = 60;
    };

    static KXOssInterface *GetInstance();

    // A repeated call replaces client, bucket and host; the workers stay.
    bool InitOss(const QString &endpoint, const QString &accessKeyId,
                 const QString &accessKeySecret, const QString &bucketName, const QString &host);
    // The own user's phone number, which names the folder of downloaded
    // files. Given by whoever changes it (the login, before it starts the
    // workers; the window thread when the user changes it), since the
    // workers may not look the context up.
    void setOwnPhone(const QString &phone);
    QString ownPhone() const;
    void UninitOss();
    bool isInitialized() const;

    void AddTask(const KXFileInfo &file, TaskType type, TaskPrior prior);
    // AddTask of each in order, under one lock and with one wake-up of the
    // workers: for the pictures of a long reply.
    void AddTasks(const QVector<KXFileInfo> &files, TaskType type, TaskPrior prior);
    // Room for count more queued tasks, for a caller that hands a long list
    // over in parts: the queue and its index grow once instead of once for
    // every doubling.
    void reserveTasks(int count);
    std::shared_ptr<TaskItem> getTaskItem(const QString &text);
    // Empty for an empty address and for one that would leave the tree.
    QString getLocalPath(QString address);
    QString getBaseImgUrlHeader();

    bool DownloadFile(KXFileInfo &file, const OssConfigInfo &store);
    bool UploadFile(KXFileInfo &file);
    ImageInfo getImageInfo(const QString &key); // zeros without a client or on failure

    // The reports reach receivers on the window thread by direct calls, in
    // the order they were made (KXOssEvent).
    void RegisterEvent(QObject *receiver, const char *slot, RegisterType type);
    const KXOssEvent *eventObject() const;
    void notifyEvent(std::shared_ptr<TaskItem> task, RegisterType type); // any thread

    QString getDownloadedPath(QString url);

    // Before InitOss; clients made later use the stall time-out.
    void setTimings(const Timings &timings);
    int workerCount() const { return m_workerCount; }
    // Transfers queued or running; 0 once the last one has made its report.
    int taskCount() const;

    // The index of the task a worker of level prior takes, -1 for none.
    static int chooseTask(const QVector<std::shared_ptr<TaskItem>> &tasks, int prior);
    // Splits a key with an image-size suffix ("a.png@100h_100w.png") into
    // the object key and the image-processing text; false for a plain key.
    static bool splitScaledKey(const QString &key, QString *objectKey, QString *process);

    static const std::regex m_scaleReg;

private:
    KXOssInterface();
    ~KXOssInterface();
    static KXOssInterface *createInstance();
    friend struct KXOssInterfaceHolder;

    void TaskThread(int prior);
    bool innerDownloadFile(std::shared_ptr<TaskItem> task, bool notify, const OssConfigInfo &store);
    bool innerUploadFile(std::shared_ptr<TaskItem> task, bool notify);

    bool reuseDownloaded(const std::shared_ptr<TaskItem> &task);
    bool fetch(const std::shared_ptr<TaskItem> &task, KXOssClient &client, const QString &bucket);
    std::function<void(qint64, qint64)> progressReporter(const std::shared_ptr<TaskItem> &task);
    void acquireTarget(const QString &path);
    void releaseTarget(const QString &path);
    void stopWorkers();
    // Adds a queued task to m_taskKeys, or takes it out; under m_lock.
    void indexTask(TaskItem *task, bool add);
    bool queueLocked(const KXFileInfo &file, TaskType type, TaskPrior prior); // false: a duplicate; under m_lock
    void reserveLocked(int count); // reserveTasks under m_lock

    std::mutex m_lifeLock; // serialises InitOss and UninitOss
    mutable std::mutex m_lock; // the task list, task choice, client, bucket, host and own phone
    std::condition_variable m_wake;
    std::atomic_bool m_running{false};
    std::atomic_bool m_initialised{false};
    // A vector, not a QList: a QList puts each shared pointer in a node of
    // its own, one more allocation for every picture of a long reply.
    QVector<std::shared_ptr<TaskItem>> m_tasks;
    QMultiHash<QString, TaskItem *> m_taskKeys; // the tasks of m_tasks by key and by address, when not empty
    std::atomic_int m_workerCount{0};
    std::vector<std::thread> m_workers;
    qint32 m_nextTaskId = 0;
    KXOssEvent *m_event = nullptr;
    KXOssDownloadDB m_downloadDb;
    QString m_bucketName;
    QString m_imageHost;
    QString m_ownPhone; // under m_lock
    std::shared_ptr<KXOssClient> m_client;
    QList<std::weak_ptr<KXOssClient>> m_oneOffClients;
    QString m_checkpointDir;
    Timings m_timings;

    std::mutex m_targetLock; // local files being written, one transfer each
    std::condition_variable m_targetFreed;
    QSet<QString> m_targets;
};
