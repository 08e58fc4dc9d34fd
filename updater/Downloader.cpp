/*
 * Downloads a URL into a "_tmp" file with libcurl, resuming after broken transfers, and renames
 * the file to the target once it is complete. start() copies the address and settings into a
 * Transfer and runs it on the pool or the calling thread. run() repeats attempt(), whose callbacks
 * check the answer, append the body and report progress. The Downloader and its job have one
 * Shared block in common, with the cancel and running flags and the pointer that signals go
 * through. The job co-owns that block, so it stays valid even if the Downloader goes first.
 */
#include "updater/Downloader.h"

#include "updater/PackageSource.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A long, because curl_easy_setopt() takes its arguments untyped and reads this option as a long.
constexpr long kBufferBytes = 512 * 1024;

// Guards g_caFile, which is common to all Downloader objects and may be set from another thread
// than the one calling start().
std::mutex g_caMutex;
QString g_caFile;

QString caFile()
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    return g_caFile;
}

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_ALL); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurlGlobal()
{
    // A function-local static is built once even when threads race, and start() comes here before
    // any transfer makes a handle.
    static CurlGlobal global;
    (void)global;
}

// Failures that a later attempt may get past.
bool worthRetrying(CURLcode code)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped and repeats a
// call interrupted by a signal. A result of 0 counts as failure, or the loop might never end.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// State that the Downloader and its job both hold through a shared_ptr. The condition variable
// serves two waits: cancel() wakes pause(), and the end of the job wakes waitForFinished().
struct Downloader::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    Downloader *owner = nullptr; // cleared by the destructor under mutex
    bool running = false;
    std::atomic_bool cancelled{false};

    // Emission happens under the lock, so the owner cannot be destroyed
    // halfway; queued connections only post an event.
    template<typename F>
    void withOwner(F f)
    {
        // f runs with the mutex held and must not lock it again, as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex);
        if (owner)
            f(owner);
    }
};

namespace {

// One download, run on one thread; the callbacks get the current attempt.
class Transfer
{
public:
    // What is known about one request and its answer. run() makes a fresh one per attempt, while
    // offset, expectedTotal and lastPercent in Transfer carry over between attempts.
    struct Attempt
    {
        Transfer *transfer = nullptr;
        CURL *curl = nullptr;
        qint64 rangeStart = -1; // from Content-Range
        qint64 rangeTotal = -1;
        qint64 base = 0;        // where this answer's body starts in the file
        bool decided = false;
        bool accepted = false;
        bool restart = false;   // a range other than the one asked for
    };

    std::shared_ptr<Downloader::Shared> shared;
    QString url;
    QString tmpPath;
    QString targetPath;
    Downloader::Settings settings;
    QString authorities;
    int fd = -1;
    qint64 offset = 0;        // bytes in the temporary file
    qint64 expectedTotal = -1;
    int lastPercent = -1;

    void run();

private:
    CURLcode attempt(Attempt &a, long &status);
    void decide(Attempt &a);
    bool truncateFile();
    bool pause(int ms);

    static size_t onHeader(char *data, size_t size, size_t count, void *p);
    static size_t onWrite(char *data, size_t size, size_t count, void *p);
    static int onProgress(void *p, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
};

// Resets the counters along with the file, so that the next request asks for the whole package and
// progress is reported from the start again.
bool Transfer::truncateFile()
{
    offset = 0;
    expectedTotal = -1;
    lastPercent = -1;
    return ::ftruncate(fd, 0) == 0;
}

// Waits between attempts and returns true when the full time has passed, false as soon as cancel()
// wakes it.
bool Transfer::pause(int ms)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    return !shared->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return shared->cancelled.load(); });
}

size_t Transfer::onHeader(char *data, size_t size, size_t count, void *p)
{
    auto *a = static_cast<Attempt *>(p);
    // libcurl passes header lines without a terminating zero, so the length has to be given.
    const QByteArray line = QByteArray(data, int(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line opens a new header block, for example after an interim 1xx answer, and
        // values from the earlier block must not count.
        a->rangeStart = a->rangeTotal = -1;
    } else if (line.toLower().startsWith("content-range:")) {
        // "bytes 100-199/200" or "bytes */200"
        const QByteArray value = line.mid(14).trimmed();
        const int slash = value.indexOf('/');
        if (value.startsWith("bytes ") && slash > 0) {
            const QByteArray span = value.mid(6, slash - 6).trimmed();
            bool ok = false;
            const qint64 total = value.mid(slash + 1).toLongLong(&ok);
            a->rangeTotal = ok ? total : -1;
            const int dash = span.indexOf('-');
            a->rangeStart = dash > 0 ? span.left(dash).toLongLong(&ok) : -1;
            if (dash > 0 && !ok)
                a->rangeStart = -1;
        }
    }
    return size * count;
}

// Called on the first piece of body, when the status and headers are complete, to settle whether
// this body goes into the file and at which position.
void Transfer::decide(Attempt &a)
{
    a.decided = true;
    long status = 0;
    curl_easy_getinfo(a.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 200) {
        // A 200 carries the package from its first byte, so appending it to the bytes already held
        // would corrupt the file.
        if (offset > 0) {
            qDebug() << "the server sent the whole package again; starting over from" << offset;
            if (!truncateFile())
                return;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(a.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        expectedTotal = length >= 0 ? qint64(length) : -1;
        a.base = 0;
        a.accepted = true;
    } else if (status == 206) {
        // The body may only be appended if it begins where the file ends. With 100 bytes held,
        // "bytes 100-199/200" is accepted and sets base 100 and expectedTotal 200, while a start
        // of 0 or a missing header asks for a restart.
        if (a.rangeStart != offset) {
            qWarning() << "the server answered the range from" << a.rangeStart << "instead of" << offset;
            a.restart = true;
            return;
        }
        expectedTotal = a.rangeTotal;
        a.base = offset;
        a.accepted = true;
    }
    // Any other status: its body is an error page, read and dropped.
}

// Returning a count other than the one received makes libcurl stop with CURLE_WRITE_ERROR. That is
// how a cancel, a wrong range and a failed write end the transfer; run() tells the wrong range
// apart by a.restart.
size_t Transfer::onWrite(char *data, size_t size, size_t count, void *p)
{
    auto *a = static_cast<Attempt *>(p);
    Transfer *t = a->transfer;
    if (t->shared->cancelled)
        return 0;
    const size_t bytes = size * count;
    if (!a->decided)
        t->decide(*a);
    if (a->restart)
        return 0;
    // Claiming the bytes of an error page as handled lets the transfer end normally, so that run()
    // can look at the HTTP status.
    if (!a->accepted)
        return bytes;
    if (!writeAll(t->fd, data, bytes))
        return 0;
    t->offset += qint64(bytes);
    return bytes;
}

// libcurl also calls this while no data arrives, so a cancel is noticed on a stalled connection
// too. A nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int Transfer::onProgress(void *p, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto *a = static_cast<Attempt *>(p);
    Transfer *t = a->transfer;
    if (t->shared->cancelled)
        return 1;
    if (!a->accepted || total <= 0)
        return 0;
    // libcurl counts only this answer's body, so the bytes held before are added to both figures.
    // With base 100 and 50 of 100 bytes received, 150 of 200 is reported, which is 75 percent.
    const qint64 received = a->base + qint64(now);
    const qint64 whole = a->base + qint64(total);
    const int percent = int(received * 100 / whole);
    // Emits only when the whole percentage changes, which limits the events queued to the
    // receiver.
    if (percent != t->lastPercent) {
        t->lastPercent = percent;
        t->shared->withOwner([&](Downloader *owner) { emit owner->signalDownloadProcess(received, whole); });
    }
    return 0;
}

CURLcode Transfer::attempt(Attempt &a, long &status)
{
    CURL *curl = a.curl;
    const QByteArray address = url.toUtf8();
    // Plain http is accepted for a loopback address only. As redirects are not followed, a 3xx
    // answer cannot lead to another address and ends in run() as an HTTP error.
    const bool loopback = PackageSource::isLoopback(QUrl(url));
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = QFile::encodeName(authorities);
    if (!ca.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        // Clears the default certificate directory, so that only the given file decides. Without
        // such a file libcurl keeps its defaults.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSecs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSecs);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &a);
    // A range of our own rather than libcurl's resume, which refuses a
    // server that answers 200; that answer starts the file over here.
    const QByteArray range = QByteArray::number(offset) + '-';
    // With 100 bytes held the header asks for "100-", everything from byte 100 on. An empty file
    // sends no range, and the expected answer is then a plain 200.
    curl_easy_setopt(curl, CURLOPT_RANGE, offset > 0 ? range.constData() : nullptr);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Without a body onWrite() never ran and decide() had no chance to drop the old bytes, so it
    // is done here.
    if (!a.decided && status == 200 && offset > 0)
        truncateFile(); // an empty 200 answer: the file is empty now
    return code;
}

void Transfer::run()
{
    // With O_APPEND each write goes to the current end of the file. After truncateFile() that is
    // byte 0; a plain descriptor would keep its old position and leave a gap of zeros.
    fd = ::open(QFile::encodeName(tmpPath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    offset = fd >= 0 ? qint64(::lseek(fd, 0, SEEK_END)) : 0;
    CURLcode code = fd >= 0 ? CURLE_OK : CURLE_WRITE_ERROR;
    bool complete = false;
    long status = 0;
    int pauseMs = settings.firstPauseMs;
    CURL *curl = fd >= 0 ? curl_easy_init() : nullptr;
    for (int attempts = 1; curl && !shared->cancelled; ++attempts) {
        // expectedTotal comes from an earlier attempt, so this catches a connection that broke
        // after the last byte had arrived.
        if (offset > 0 && offset == expectedTotal) {
            complete = true; // every byte is here: asking again could only double it
            code = CURLE_OK;
            break;
        }
        // Clears the options but keeps open connections, which the next attempt can reuse.
        curl_easy_reset(curl);
        Attempt a;
        a.transfer = this;
        a.curl = curl;
        const qint64 before = offset;
        code = attempt(a, status);
        if (code == CURLE_OK) {
            if ((status == 200 || status == 206) && (expectedTotal < 0 || offset == expectedTotal)) {
                complete = true;
                break;
            }
            if (status == 416 && offset > 0 && a.rangeTotal == offset) {
                complete = true;
                break;
            }
            if (status != 200 && status != 206) {
                qCritical() << "download failed http code" << status;
                break;
            }
            code = CURLE_PARTIAL_FILE; // fewer bytes than announced
        }
        // After a wrong range the file is emptied and the code replaced, since a plain
        // CURLE_WRITE_ERROR, such as a full disk, ends the run below.
        if (code == CURLE_WRITE_ERROR && a.restart && truncateFile()) {
            code = CURLE_RANGE_ERROR;
        } else if (code == CURLE_PARTIAL_FILE) {
            qDebug() << "CURLE_PARTIAL_FILE" << offset;
        } else if (!worthRetrying(code)) {
            break;
        }
        if (attempts >= settings.maxAttempts) {
            qCritical() << "download gave up after" << attempts << "attempts";
            break;
        }
        // The wait doubles while attempts bring nothing and falls back once bytes arrive. With a
        // first pause of 1000 and a maximum of 5000, fruitless attempts wait 2000, 4000, 5000.
        pauseMs = offset > before ? settings.firstPauseMs : qMin(pauseMs * 2, settings.maxPauseMs);
        if (!pause(pauseMs))
            break;
    }
    if (curl)
        curl_easy_cleanup(curl);
    // A cancel before the first request leaves the code at CURLE_OK; this turns it into an error,
    // which also keeps the temporary file from being removed below.
    if (shared->cancelled && !complete && code == CURLE_OK)
        code = CURLE_ABORTED_BY_CALLBACK;
    if (fd >= 0)
        ::close(fd);
    // After a libcurl error the temporary file stays, so that a later start() with the same URL
    // can continue it. An HTTP error status removes it.
    if (code != CURLE_OK) {
        qCritical() << "download failed:" << curl_easy_strerror(code);
    } else if (!complete) {
        QFile::remove(tmpPath);
    } else {
        // QFile::rename() does not overwrite, so an older target has to go first.
        QFile::remove(targetPath);
        if (!QFile::rename(tmpPath, targetPath))
            qCritical() << "could not name the package" << targetPath;
    }
    shared->withOwner([&](Downloader *owner) { emit owner->signalReplyFinished(qint64(code)); });
}

} // namespace

Downloader::Downloader(QObject *parent)
    : QObject(parent)
    , d(std::make_shared<Shared>())
{
    d->owner = this;
}

// Clearing owner first stops further signals to this object. The wait is bounded, and a job that
// outlasts it still holds its own references to Shared and Transfer.
Downloader::~Downloader()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->owner = nullptr;
    }
    cancel();
    // The folder of the temporary file may go right after this object.
    waitForFinished(30000);
}

void Downloader::setSettings(const Settings &settings)
{
    m_settings = settings;
}

void Downloader::setCaFile(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_caFile = path;
}

void Downloader::start(const QString &url, const QString &targetPath, bool onPool)
{
    ensureCurlGlobal();
    const QString tmpPath = targetPath + QStringLiteral("_tmp");
    // Bytes from another URL must not be continued by a range request, so the partial file
    // survives only for a repeated address.
    if (url != m_url)
        QFile::remove(tmpPath);
    m_url = url;
    auto transfer = std::make_shared<Transfer>();
    transfer->shared = d;
    transfer->url = url;
    transfer->tmpPath = tmpPath;
    transfer->targetPath = targetPath;
    transfer->settings = m_settings;
    transfer->authorities = caFile();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Set before the job is handed over, so that waitForFinished() called right after start()
        // really waits. An earlier cancel() is forgotten here.
        d->running = true;
        d->cancelled = false;
    }
    auto shared = d;
    // The lambda holds both shared pointers by value, which keeps the transfer and its state alive
    // on the pool thread.
    auto job = [transfer, shared] {
        transfer->run();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->running = false;
        shared->changed.notify_all();
    };
    if (onPool)
        QThreadPool::globalInstance()->start(job);
    else
        job();
}

// Only sets the flag and returns; the transfer stops at its next callback, pause or loop check.
// Changing the flag under the mutex ensures that pause() cannot miss the wake-up between its test
// and its sleep.
void Downloader::cancel()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->cancelled = true;
    d->changed.notify_all();
}

// Returns true at once when nothing is running, and false when the time runs out first. The job
// clears running after its last signal, so true means that run() has returned.
bool Downloader::waitForFinished(int msecs)
{
    std::unique_lock<std::mutex> lock(d->mutex);
    return d->changed.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return !d->running; });
}
