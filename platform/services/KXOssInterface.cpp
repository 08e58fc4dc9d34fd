/*
 * Moves files to and from object storage, either through a queue served by worker threads or
 * directly on the calling thread. AddTask() puts work into m_tasks, TaskThread() picks it by
 * priority, and the two inner functions do the transfer; DownloadFile() and UploadFile() call the
 * same inner functions without queueing. InitOss() has to supply the client and start the workers
 * first. m_lock guards the queue, its index and the client settings, while m_targetLock guards the
 * set of local files being written. Progress and results go out through m_event.
 */
#include "platform/services/KXOssInterface.h"

#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXUtils.h"
#include "support/objectstore/KXOssClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr qint64 kDownloadPartSize = 1024 * 1024;
constexpr int kDownloadThreads = 2;
constexpr int kWaitIntervalMs = 100;
// One worker is started for each level from 0 to 2, and the level is the lowest priority it
// accepts. Worker 2 therefore stays free for tasks of priority 2 and above, while worker 0 also
// takes those of priority 0.
constexpr int kWorkerLevels = 3;

// Addresses may carry a signature in their query; the log gets the rest.
QString loggable(const QString &url)
{
    const int query = url.indexOf(QLatin1Char('?'));
    return query < 0 ? url : url.left(query);
}

// Both paths have to lie on one file system, because rename() does not move data between two. The
// callers ensure this by placing the temporary file beside its target.
bool replaceFile(const QString &from, const QString &to)
{
    // rename() swaps the target in one step: readers see the old file or the new one.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

// Has to match the whole suffix, as in "@200w_300h.jpg": two numbers of two to four digits and a
// format of exactly three lower-case letters, so "jpeg" does not match.
const std::regex KXOssInterface::m_scaleReg(
        "[@]{1}([0-9]{2,4})[hw]{1}_([0-9]{2,4})[hw]{1}[.]{1}([a-z]{3})", std::regex::ECMAScript);

// Owns the single object, so that its destructor, which joins the workers, runs when static
// objects are destroyed at exit.
struct KXOssInterfaceHolder
{
    KXOssInterface *instance = KXOssInterface::createInstance();
    ~KXOssInterfaceHolder() { delete instance; }
};

KXOssInterface *KXOssInterface::GetInstance()
{
    static KXOssInterfaceHolder holder;
    return holder.instance;
}

KXOssInterface *KXOssInterface::createInstance()
{
    return new KXOssInterface;
}

KXOssInterface::KXOssInterface()
{
    // A queued connection copies its arguments through the meta-type system, so the type must be
    // registered before a receiver living on another thread can be served.
    qRegisterMetaType<KXFileInfo>("KXFileInfo");
    m_event = new KXOssEvent;
}

KXOssInterface::~KXOssInterface()
{
    // The workers report through m_event, so they must have ended before it is deleted.
    stopWorkers();
    delete m_event;
}

bool KXOssInterface::InitOss(const QString &endpoint, const QString &accessKeyId,
                             const QString &accessKeySecret, const QString &bucketName,
                             const QString &host)
{
    // Keeps start and stop apart: without it one thread could add to m_workers while another joins
    // and clears it.
    std::lock_guard<std::mutex> life(m_lifeLock);
    m_checkpointDir = KXAppPaths::path(QStringLiteral("checkpoint"));
    QDir().mkpath(m_checkpointDir);
    KXOssClient::Settings settings;
    settings.stallTimeoutSecs = m_timings.stallTimeoutSecs;
    auto client = std::make_shared<KXOssClient>(endpoint, accessKeyId, accessKeySecret, settings);
    {
        // Client and bucket change together under the lock, so a transfer that copies both never
        // pairs an old client with a new bucket. A transfer already running keeps the previous
        // client alive through its own shared pointer.
        std::lock_guard<std::mutex> locker(m_lock);
        m_client = client;
        m_imageHost = host;
        m_bucketName = bucketName;
    }
    // A repeated call only swaps the client: the workers already serve the queue.
    if (!m_running.exchange(true)) {
        // m_running is already true at this point; a worker started earlier could find it false
        // and leave its loop at once.
        for (int level = 0; level < kWorkerLevels; ++level)
            m_workers.emplace_back(&KXOssInterface::TaskThread, this, level);
    }
    m_initialised = true;
    m_wake.notify_all();
    return true;
}

void KXOssInterface::setOwnPhone(const QString &phone)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_ownPhone = phone;
}

QString KXOssInterface::ownPhone() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_ownPhone;
}

// The queue is kept: tasks still waiting stay in m_tasks, and a later InitOss() starts new workers
// that take them up.
void KXOssInterface::UninitOss()
{
    std::lock_guard<std::mutex> life(m_lifeLock);
    stopWorkers();
}

void KXOssInterface::stopWorkers()
{
    // Only the call that turns the flag from true to false does the work, so the destructor may
    // run this again after UninitOss().
    if (!m_running.exchange(false))
        return;
    {
        // The clients are disabled before the join, which would otherwise have to wait for running
        // transfers to finish by themselves. The lock must be released before joining, because a
        // worker needs it to take its finished task out of the queue.
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_client)
            m_client->disableRequest();
        // One-off clients belong to the downloads using them; an expired entry means that download
        // is over and there is nothing to disable.
        for (const std::weak_ptr<KXOssClient> &weak : qAsConst(m_oneOffClients)) {
            if (std::shared_ptr<KXOssClient> client = weak.lock())
                client->disableRequest();
        }
        m_oneOffClients.clear();
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
}

int KXOssInterface::taskCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_tasks.size();
}

bool KXOssInterface::isInitialized() const
{
    return m_initialised;
}

// The workers read these values without a lock, so they have to be set before InitOss() starts the
// threads.
void KXOssInterface::setTimings(const Timings &timings)
{
    m_timings = timings;
}

// A duplicate is dropped silently: nothing is queued, no worker is woken and no report is made for
// it.
void KXOssInterface::AddTask(const KXFileInfo &file, TaskType type, TaskPrior prior)
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (queueLocked(file, type, prior))
        m_wake.notify_all();
}

void KXOssInterface::AddTasks(const QVector<KXFileInfo> &files, TaskType type, TaskPrior prior)
{
    bool queued = false;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        reserveLocked(files.size());
        // The call stands before "|| queued" on purpose; the other way round, the first queued
        // file would short-circuit the expression and the remaining files would never be added.
        for (const KXFileInfo &file : files)
            queued = queueLocked(file, type, prior) || queued;
    }
    if (queued)
        m_wake.notify_all();
}

void KXOssInterface::reserveTasks(int count)
{
    std::lock_guard<std::mutex> locker(m_lock);
    reserveLocked(count);
}

void KXOssInterface::reserveLocked(int count)
{
    // At least doubled: an exact reserve for each of many short lists would
    // move the whole queue every time.
    const int tasks = m_tasks.size() + count;
    // With 100 tasks filling a capacity of 100, one more file asks for max(101, 200) = 200 places,
    // so the next 99 fit without moving the queue.
    if (tasks > m_tasks.capacity())
        m_tasks.reserve(qMax(tasks, 2 * m_tasks.capacity()));
    // Most tasks are indexed under one name; the index grows once ahead of a
    // long list instead of being rehashed again and again.
    const int names = m_taskKeys.size() + count;
    if (names > m_taskKeys.capacity())
        m_taskKeys.reserve(names);
}

// Expects m_lock to be held. Returns false when the same file is already waiting or running, since
// a task stays in the queue until its transfer has ended.
bool KXOssInterface::queueLocked(const KXFileInfo &file, TaskType type, TaskPrior prior)
{
    const QString lookup = file.m_keyId.isEmpty() ? file.m_msgId : file.m_keyId;
    // A task is known under its key and its address: one look-up in the
    // index instead of a walk over the whole queue, which made queueing a
    // long list of pictures quadratic. Empty ones are not indexed, so a file
    // without an address is still compared with every queued task.
    if (!lookup.isEmpty()) {
        if (m_taskKeys.contains(lookup))
            return false;
    } else if (!file.m_url.isEmpty()) {
        // One address may be wanted at several local paths, so only the same address with the same
        // path is a duplicate. Entries of one name lie next to each other in the hash, which lets
        // the walk stop at the first different name.
        for (auto it = m_taskKeys.constFind(file.m_url); it != m_taskKeys.cend() && it.key() == file.m_url; ++it) {
            if (it.value()->fileInfo.m_localPath == file.m_localPath)
                return false;
        }
    } else {
        for (const std::shared_ptr<TaskItem> &task : qAsConst(m_tasks)) {
            const KXFileInfo &queued = task->fileInfo;
            // The new file has neither id nor address here, and an empty name counts as equal to
            // another empty one; the local path then decides.
            if ((queued.m_keyId.isEmpty() || queued.m_url.isEmpty()) && queued.m_localPath == file.m_localPath)
                return false;
        }
    }
    auto task = std::make_shared<TaskItem>(file, type, prior);
    task->taskId = m_nextTaskId++;
    m_tasks.append(task);
    indexTask(task.get(), true);
    return true;
}

// The index holds plain pointers, valid because m_tasks owns the task for as long as it is listed.
// Removal looks up the same names as insertion, so the key and the address must not change while
// the task is queued.
void KXOssInterface::indexTask(TaskItem *task, bool add)
{
    const QString &key = task->fileInfo.m_keyId;
    const QString &url = task->fileInfo.m_url;
    for (const QString *name : {&key, &url}) {
        // An address equal to the key is entered once, so that one task does not appear twice
        // under the same name.
        if (name->isEmpty() || (name == &url && url == key))
            continue;
        if (add)
            m_taskKeys.insert(*name, task);
        else
            m_taskKeys.remove(*name, task);
    }
}

// Returns shared ownership, so the caller can go on watching the state after a worker has taken
// the task out of the queue.
std::shared_ptr<TaskItem> KXOssInterface::getTaskItem(const QString &text)
{
    std::lock_guard<std::mutex> locker(m_lock);
    for (const std::shared_ptr<TaskItem> &task : qAsConst(m_tasks)) {
        if (task->fileInfo.m_keyId == text || task->fileInfo.m_url == text)
            return task;
    }
    return nullptr;
}

// Returns the index of the most urgent waiting task at or above prior, or -1. The strict
// comparison keeps the earliest among equals: waiting priorities 1, 2, 2 give index 1. Running
// tasks are still in the list and are passed over by their state.
int KXOssInterface::chooseTask(const QVector<std::shared_ptr<TaskItem>> &tasks, int prior)
{
    int chosen = -1;
    for (int i = 0; i < tasks.size(); ++i) {
        const TaskItem &task = *tasks.at(i);
        if (task.state != TaskItem::Waiting || task.prior < prior)
            continue;
        if (chosen < 0 || task.prior > tasks.at(chosen)->prior)
            chosen = i;
    }
    return chosen;
}

void KXOssInterface::TaskThread(int prior)
{
    ++m_workerCount;
    while (m_running) {
        std::shared_ptr<TaskItem> task;
        {
            // Choosing a task and marking it Running happen under one lock, so two workers cannot
            // take the same task.
            std::unique_lock<std::mutex> locker(m_lock);
            const int index = chooseTask(m_tasks, prior);
            if (index < 0) {
                // The wait is timed because m_running changes without this lock held: a wake-up
                // that falls between the check of the flag and the wait is lost, and the next poll
                // makes up for it.
                m_wake.wait_for(locker, std::chrono::milliseconds(m_timings.idlePollMs));
                continue;
            }
            task = m_tasks.at(index);
            task->state = TaskItem::Running;
        }
        qCDebug(lcKxPlatform).noquote() << QThread::currentThread() << ": start task "
                                        << task->taskId << " url-" << loggable(task->fileInfo.m_url);
        // The transfer runs without m_lock, which the inner functions take themselves for short
        // moments; holding it here would deadlock.
        if (task->taskType == TaskDownload)
            innerDownloadFile(task, true, OssConfigInfo());
        else
            innerUploadFile(task, true);
        std::lock_guard<std::mutex> locker(m_lock);
        // Removed by pointer, since other workers may have shifted the indexes meanwhile. Until
        // now a second AddTask() for this file was refused as a duplicate.
        m_tasks.removeOne(task);
        indexTask(task.get(), false);
    }
    --m_workerCount;
}

// Turns an object address into a path below the user's folder. With own phone "100", an address
// ending in ".com/a/b.png?x=1" is cut to "/a/b.png", joined to "100//a/b.png" and cleaned to
// "100/a/b.png".
QString KXOssInterface::getLocalPath(QString address)
{
    if (address.isEmpty())
        return QString();
    QString t = address;
    const int com = t.indexOf(QLatin1String(".com/"));
    if (com >= 0)
        t = t.mid(com + 4);
    const int query = t.indexOf(QLatin1Char('?'));
    if (query >= 0)
        t = t.left(query);
    // Matters only for addresses without ".com/", because the cut above has already removed the
    // scheme from the others. Here the host is dropped up to its first slash.
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (!t.startsWith(scheme))
            continue;
        t.remove(scheme);
        const int slash = t.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            t = t.mid(slash + 1);
        break;
    }
    QString relative = ownPhone() + QLatin1Char('/') + t;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass turns "////" into "//", so the replacement is repeated until no pair is left.
    while (relative.contains(QLatin1String("//")))
        relative.replace(QLatin1String("//"), QLatin1String("/"));
    // An empty own phone leaves a slash in front, which has to go for the path to stay relative.
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QString path = KXAppPaths::childPath(KXAppPaths::path(QStringLiteral("rec/files")), relative);
    if (path.isEmpty()) {
        qCWarning(lcKxPlatform).noquote() << "refused object path" << loggable(address);
        return QString();
    }
    // The folder is created here so that the caller can write to the returned path at once; asking
    // for a path therefore changes the disk.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString KXOssInterface::getBaseImgUrlHeader()
{
    std::lock_guard<std::mutex> locker(m_lock);
    return QStringLiteral("http://") + m_bucketName + QLatin1Char('.') + m_imageHost;
}

bool KXOssInterface::splitScaledKey(const QString &key, QString *objectKey, QString *process)
{
    const int at = key.lastIndexOf(QLatin1Char('@'));
    // Covers a key without "@" (-1) and one whose only "@" comes first (0), which would leave an
    // empty object key. Earlier "@" signs stay part of the key.
    if (at <= 0)
        return false;
    const std::string suffix = key.mid(at).toStdString();
    std::smatch match;
    if (!std::regex_match(suffix, match, m_scaleReg))
        return false;
    *objectKey = key.left(at);
    *process = QStringLiteral("image/quality,Q_60/resize,m_lfit,w_%1,h_%2/format,%3")
                       .arg(QString::fromStdString(match[1].str()),
                            QString::fromStdString(match[2].str()),
                            QString::fromStdString(match[3].str()));
    return true;
}

QString KXOssInterface::getDownloadedPath(QString url)
{
    return m_downloadDb.queryLocalPath(url);
}

// Connects one kind per call; a combined value such as 4 | 8 = 12 matches no case and connects
// nothing. Registering the same slot twice makes it run twice for each report.
void KXOssInterface::RegisterEvent(QObject *receiver, const char *slot, RegisterType type)
{
    if (!m_event || !receiver || !slot)
        return;
    // Qt matches these strings at run time in normalised form, where "const KXFileInfo &" becomes
    // "KXFileInfo". Renaming a signal in KXOssEvent would still compile here, but the connection
    // would fail.
    const char *signal = nullptr;
    switch (type) {
    case RegisterUploadProcess:
        signal = SIGNAL(UploadProcess(KXFileInfo, uint));
        break;
    case RegisterDownloadProcess:
        signal = SIGNAL(DownloadProcess(KXFileInfo, uint));
        break;
    case RegisterUploadFinished:
        signal = SIGNAL(UploadFinished(KXFileInfo, uint));
        break;
    case RegisterDownloadFinished:
        signal = SIGNAL(DownloadFinished(KXFileInfo, uint));
        break;
    default:
        return;
    }
    QObject::connect(m_event, signal, receiver, slot, Qt::AutoConnection);
}

const KXOssEvent *KXOssInterface::eventObject() const
{
    return m_event;
}

void KXOssInterface::notifyEvent(std::shared_ptr<TaskItem> task, RegisterType type)
{
    if (!task || !m_event)
        return;
    const bool finished = type == RegisterUploadFinished || type == RegisterDownloadFinished;
    // Progress is cut to a whole number, so 57.9 is sent as 57. For a finished report any state
    // but Done counts as failure, so the state has to be set before this call.
    const uint value = !finished ? uint(task->progress.load())
                                 : task->state == TaskItem::Done ? 200u : uint(-1);
    m_event->report(type, task->fileInfo, value);
}

std::function<void(qint64, qint64)> KXOssInterface::progressReporter(const std::shared_ptr<TaskItem> &task)
{
    // Only a change of the whole per cent is sent, so a large file cannot
    // flood the receivers' queues; an unknown total counts as 0.
    auto lastSent = std::make_shared<std::atomic_int>(-1);
    // The captured task stays alive as long as the reporter does. lastSent is shared by all copies
    // of the function and starts at -1, so the first 0 per cent is sent too.
    return [this, task, lastSent](qint64 done, qint64 total) {
        const double percent = total > 0 ? qBound(0.0, done * 100.0 / double(total), 100.0) : 0.0;
        task->progress = percent;
        const int whole = int(percent);
        // The exchange stores and compares in one step, so when two part threads arrive at the
        // same per cent one after the other, only the first sends it.
        if (lastSent->exchange(whole) == whole)
            return;
        notifyEvent(task, task->taskType == TaskUpload ? RegisterUploadProcess
                                                       : RegisterDownloadProcess);
    };
}

// Lets one transfer at a time write a given local file; two would share the same ".temp" file.
// Each call needs a matching releaseTarget(), and a thread that asks again for a path it holds
// waits forever.
void KXOssInterface::acquireTarget(const QString &path)
{
    std::unique_lock<std::mutex> locker(m_targetLock);
    m_targetFreed.wait(locker, [&]() { return !m_targets.contains(path); });
    m_targets.insert(path);
}

void KXOssInterface::releaseTarget(const QString &path)
{
    {
        std::lock_guard<std::mutex> locker(m_targetLock);
        m_targets.remove(path);
    }
    // Waiters may want different paths, so waking only one could pick a thread whose path is still
    // taken.
    m_targetFreed.notify_all();
}

// Finishes the task from an earlier copy without using the network. False means that no usable
// copy was found and the normal download should go on.
bool KXOssInterface::reuseDownloaded(const std::shared_ptr<TaskItem> &task)
{
    KXFileInfo &f = task->fileInfo;
    const QString recorded = m_downloadDb.queryLocalPath(f.m_url);
    if (recorded.isEmpty())
        return false;
    const QFileInfo info(recorded);
    // A recorded file that has vanished or is empty does not count as a copy, so the object is
    // fetched again.
    if (!info.isFile() || info.size() <= 0)
        return false;
    if (f.m_localPath.isEmpty()) {
        // A queued (or running) task's path is read under the lock by
        // AddTask's duplicate check.
        KXFileInfo found = f;
        found.setFile(recorded);
        std::lock_guard<std::mutex> locker(m_lock);
        f = found;
    } else if (f.m_localPath != recorded && !QFile::exists(f.m_localPath)) {
        QDir().mkpath(QFileInfo(f.m_localPath).absolutePath());
        // Copied under a temporary name and then renamed, so a half-written copy never appears at
        // the wanted path.
        const QString temp = f.m_localPath + QStringLiteral(".temp");
        QFile::remove(temp);
        if (!QFile::copy(recorded, temp) || !replaceFile(temp, f.m_localPath))
            QFile::remove(temp);
    }
    // A file already at the wanted path is accepted as it stands. It is missing here when the copy
    // above failed, and the caller then downloads it.
    if (!QFile::exists(f.m_localPath))
        return false;
    task->state = TaskItem::Done;
    notifyEvent(task, RegisterDownloadFinished);
    return true;
}

bool KXOssInterface::fetch(const std::shared_ptr<TaskItem> &task, KXOssClient &client,
                           const QString &bucket)
{
    const QString url = task->fileInfo.m_url;
    const QString local = task->fileInfo.m_localPath;
    const auto progress = progressReporter(task);
    QString objectKey;
    QString process;
    KXOssResult result;
    // Three routes follow: a full address, a key with a scale suffix, and a plain key. The first
    // two write to a temporary file; the plain key goes to downloadObject(), which also gets the
    // checkpoint folder.
    const bool byAddress = url.startsWith(QLatin1String("http"));
    if (byAddress || splitScaledKey(url, &objectKey, &process)) {
        const QString temp = local + QStringLiteral(".temp");
        QFile file(temp);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            result = KXOssResult::failure(QStringLiteral("ClientError"),
                                          QStringLiteral("the temporary file cannot be made"));
        } else {
            result = byAddress ? client.getObjectByUrl(url, &file, progress)
                               : client.getObject(bucket, objectKey, process, &file, progress);
            // Buffered data may fail to reach the disk only now, for example when it is full;
            // without this check a truncated file would replace the old one.
            if (!file.flush())
                result.ok = false;
            file.close();
            if (result.ok && !replaceFile(temp, local))
                result = KXOssResult::failure(QStringLiteral("ClientError"),
                                              QStringLiteral("the old file cannot be replaced"));
        }
        // A failed transfer leaves the previous target in place and removes only its own partial
        // file.
        if (!result.ok)
            QFile::remove(temp);
    } else {
        result = client.downloadObject(bucket, url, local, m_checkpointDir, kDownloadPartSize,
                                       kDownloadThreads, progress);
    }
    if (!result.ok) {
        qCInfo(lcKxPlatform).noquote() << "download failed,  code:" << result.code
                                       << " msg:" << result.message << " id:" << result.requestId;
    }
    return result.ok;
}

// Every path through here ends with the state Done or Failed, which DownloadFile() relies on when
// it waits for a queued task. Must not be called with m_lock held.
bool KXOssInterface::innerDownloadFile(std::shared_ptr<TaskItem> task, bool notify,
                                       const OssConfigInfo &store)
{
    KXFileInfo &f = task->fileInfo;
    if (!f.m_url.isEmpty() && !f.m_override && reuseDownloaded(task))
        return true;

    std::shared_ptr<KXOssClient> client;
    QString bucket;
    // An empty endpoint selects the store set by InitOss(); its client is still null if that has
    // not run, which is handled below as a failed download.
    if (store.endpoint.isEmpty()) {
        std::lock_guard<std::mutex> locker(m_lock);
        client = m_client;
        bucket = m_bucketName;
    } else {
        KXOssClient::Settings settings;
        settings.stallTimeoutSecs = m_timings.stallTimeoutSecs;
        client = std::make_shared<KXOssClient>(store.endpoint, store.accessKeyId,
                                               store.accessKeySecret, settings);
        bucket = store.bucketName;
        std::lock_guard<std::mutex> locker(m_lock);
        // The list keeps weak pointers only so that stopWorkers() can reach these clients. Expired
        // ones are cleared on each addition, which keeps the list from growing with every
        // download.
        m_oneOffClients.erase(std::remove_if(m_oneOffClients.begin(), m_oneOffClients.end(),
                                             [](const std::weak_ptr<KXOssClient> &weak) {
                                                 return weak.expired();
                                             }),
                              m_oneOffClients.end());
        m_oneOffClients.append(client);
    }

    bool ok = false;
    if (f.m_url.isEmpty() || f.m_localPath.isEmpty() || !client) {
        qCInfo(lcKxPlatform).noquote() << "download impossible: no address, local path or client";
    } else {
        QDir().mkpath(QFileInfo(f.m_localPath).absolutePath());
        // The path is made absolute and cleaned so that two spellings of one file, such as
        // "a/../b.png" and "b.png", compete for the same target.
        const QString target = QDir::cleanPath(QFileInfo(f.m_localPath).absoluteFilePath());
        acquireTarget(target);
        ok = fetch(task, *client, bucket);
        releaseTarget(target);
    }
    // Set before the report, which derives its code from the state; it also releases a
    // DownloadFile() call waiting for this task.
    task->state = ok ? TaskItem::Done : TaskItem::Failed;
    if (notify)
        notifyEvent(task, RegisterDownloadFinished);
    return ok;
}

bool KXOssInterface::innerUploadFile(std::shared_ptr<TaskItem> task, bool notify)
{
    const KXFileInfo &f = task->fileInfo;
    std::shared_ptr<KXOssClient> client;
    QString bucket;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        client = m_client;
        bucket = m_bucketName;
    }
    KXOssResult result;
    if (!client || f.m_url.isEmpty()) {
        result = KXOssResult::failure(QStringLiteral("ClientError"),
                                      QStringLiteral("no client or no object address"));
    } else if (f.m_url.startsWith(QLatin1String("http"))) {
        // A full address is sent straight from the open file, whereas a plain key goes through
        // uploadObject() with the checkpoint folder.
        QFile file(f.m_localPath);
        if (file.open(QIODevice::ReadOnly))
            result = client->putObjectByUrl(f.m_url, &file, progressReporter(task));
        else
            result = KXOssResult::failure(QStringLiteral("ClientError"),
                                          QStringLiteral("the local file cannot be read"));
    } else {
        result = client->uploadObject(bucket, f.m_url, f.m_localPath, m_checkpointDir,
                                      progressReporter(task));
    }
    task->state = result.ok ? TaskItem::Done : TaskItem::Failed;
    if (!result.ok) {
        qCInfo(lcKxPlatform).noquote() << "upload failed,  code:" << result.code
                                       << " msg:" << result.message << " id:" << result.requestId;
    }
    if (notify)
        notifyEvent(task, RegisterUploadFinished);
    return result.ok;
}

// Downloads on the calling thread and blocks it until the end. If the queue already holds the
// file, that task is given time to finish first.
bool KXOssInterface::DownloadFile(KXFileInfo &file, const OssConfigInfo &store)
{
    QString lookup = file.m_keyId.isEmpty() ? file.m_msgId : file.m_keyId;
    if (lookup.isEmpty())
        lookup = file.m_url;
    const std::shared_ptr<TaskItem> queued = lookup.isEmpty() ? nullptr : getTaskItem(lookup);
    if (queued) {
        const auto finished = [queued]() {
            return queued->state == TaskItem::Done || queued->state == TaskItem::Failed;
        };
        // This wait is limited. A task that is still only Waiting afterwards is not waited for any
        // longer, and this call goes on with its own transfer.
        waitForCondition(finished, m_timings.duplicateWaitSecs, kWaitIntervalMs);
        // A transfer still running after the wait is waited for to its end
        // rather than joined by a second writer of the same file.
        while (queued->state == TaskItem::Running && m_running
               && !QCoreApplication::closingDown())
            waitForCondition(finished, 1, kWaitIntervalMs);
    }
    auto task = std::make_shared<TaskItem>();
    task->fileInfo = file;
    task->taskType = TaskDownload;
    return innerDownloadFile(task, false, store);
}

// Blocks the calling thread for the whole upload and, unlike DownloadFile(), does not look for a
// queued task of the same file.
bool KXOssInterface::UploadFile(KXFileInfo &file)
{
    auto task = std::make_shared<TaskItem>();
    task->fileInfo = file;
    task->taskType = TaskUpload;
    return innerUploadFile(task, false);
}

// Asks the store for the picture's properties and blocks until the answer is there. Without a
// client, or when the request fails or returns no JSON object, the result is a default ImageInfo.
ImageInfo KXOssInterface::getImageInfo(const QString &key)
{
    ImageInfo info;
    std::shared_ptr<KXOssClient> client;
    QString bucket;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        client = m_client;
        bucket = m_bucketName;
    }
    if (!client)
        return info;
    const KXOssResult result = client->getObjectToMemory(bucket, key, QStringLiteral("image/info"));
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    if (!result.ok || !document.isObject())
        return info;
    const QJsonObject object = document.object();
    // Each property is an object holding its value as text, so {"ImageWidth":{"value":"640"}}
    // gives a width of 640. A missing property yields an empty string, which toUInt() turns into
    // 0.
    const auto value = [&object](const char *name) {
        return object.value(QLatin1String(name)).toObject().value(QStringLiteral("value")).toString();
    };
    info.fileSize = value("FileSize").toUInt();
    info.height = value("ImageHeight").toUInt();
    info.width = value("ImageWidth").toUInt();
    info.format = value("Format");
    return info;
}
