/*
 * Downloads an object in ranges that can be resumed after a failure. run() asks the store for size
 * and ETag, lets restore() decide whether an earlier part file still fits, and otherwise starts a
 * new one of full size. Workers, the calling thread among them, then take part numbers from a
 * shared counter, and fetchPart() writes each range at its own offset. A part enters the done set
 * and the checkpoint only after it arrived whole. Once the workers are joined without an error,
 * the part file is renamed over the target.
 */
#include "support/objectstore/KXOssResumableDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kDefaultPartSize = 1024 * 1024;

} // namespace

// The part file sits beside the target, so the final rename stays within one folder. The newlines
// in the checkpoint's text keep bucket "ab" with key "c" apart from bucket "a" with key "bc".
KXOssResumableDownload::KXOssResumableDownload(KXOssClient &client, const QString &bucket,
                                               const QString &key, const QString &targetFile,
                                               const QString &checkpointDir)
    : m_client(client)
    , m_bucket(bucket)
    , m_key(key)
    , m_target(targetFile)
    , m_partFile(targetFile + QStringLiteral(".part"))
    , m_checkpoint(checkpointDir,
                   "download\n" + bucket.toUtf8() + '\n' + key.toUtf8() + '\n' + targetFile.toUtf8())
{
}

bool KXOssResumableDownload::restore(qint64 size, const QByteArray &etag, qint64 partSize)
{
    const QJsonObject state = m_checkpoint.load();
    // The part size must match because only part numbers are recorded: part 3 starts at 3 MiB with
    // 1 MiB parts but at 6 MiB with 2 MiB parts. The ETag and size tie the record to the same
    // object content.
    if (state.value(QStringLiteral("bucket")).toString() != m_bucket
        || state.value(QStringLiteral("key")).toString() != m_key
        || state.value(QStringLiteral("target")).toString() != m_target
        || state.value(QStringLiteral("size")).toDouble() != double(size)
        || state.value(QStringLiteral("etag")).toString() != QString::fromLatin1(etag)
        || state.value(QStringLiteral("partSize")).toDouble() != double(partSize)
        || QFileInfo(m_partFile).size() != size)
        return false;
    for (const QJsonValue &value : state.value(QStringLiteral("done")).toArray())
        m_done.insert(value.toInt());
    return true;
}

// Reads m_done, so the caller must hold m_mutex once workers are running. The whole record is
// rewritten each time; the order of the part numbers does not matter, since restore() puts them
// back into a set.
void KXOssResumableDownload::saveCheckpoint(qint64 size, const QByteArray &etag, qint64 partSize)
{
    QJsonArray done;
    for (int index : qAsConst(m_done))
        done.append(index);
    m_checkpoint.save(QJsonObject{{QStringLiteral("bucket"), m_bucket},
                                  {QStringLiteral("key"), m_key},
                                  {QStringLiteral("target"), m_target},
                                  {QStringLiteral("size"), double(size)},
                                  {QStringLiteral("etag"), QString::fromLatin1(etag)},
                                  {QStringLiteral("partSize"), double(partSize)},
                                  {QStringLiteral("done"), done}});
}

KXOssResult KXOssResumableDownload::fetchPart(int index, qint64 begin, qint64 end)
{
    QFile file(m_partFile);
    // ReadWrite keeps the existing content, whereas WriteOnly alone would truncate the file and
    // lose the other parts. Each call opens its own QFile, so threads do not share a file
    // position.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(begin))
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the part file cannot be written"));
    const qint64 length = end - begin + 1;
    qint64 written = 0;
    KXOssRequest get = m_client.request("GET", m_bucket, m_key);
    get.addHeader(QStringLiteral("Range: bytes=%1-%2").arg(begin).arg(end).toLatin1());
    get.setWriter([&](const char *data, size_t size) {
        // Refuses bytes beyond the range before writing them, so an answer that ignores the Range
        // header cannot run over the next part.
        if (written + qint64(size) > length || file.write(data, qint64(size)) != qint64(size))
            return false;
        written += qint64(size);
        // Taken after the disk write, so that threads write in parallel. The progress callback
        // runs under this mutex on whichever thread got the data: calls never overlap, but a slow
        // one holds up the other workers.
        std::lock_guard<std::mutex> locker(m_mutex);
        m_transferred += qint64(size);
        if (m_progress)
            m_progress(m_transferred, m_total);
        return true;
    });
    KXOssResult result = get.perform();
    // QFile buffers writes, so a full disk may show only here, before the part is recorded as
    // done.
    if (!file.flush())
        result.ok = false;
    file.close();
    // A 200 answer carries the whole object and is accepted only if the range covers all of it, as
    // with a single part.
    const bool wholeBody = result.status == 206 || (begin == 0 && end == m_total - 1);
    if (result.ok && (!wholeBody || written != length)) {
        result.ok = false;
        result.code = QStringLiteral("InvalidRange");
        result.message = QStringLiteral("part %1 arrived incomplete").arg(index);
    }
    if (!result.ok) {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Takes back exactly what the writer added, so that the total counts no bytes of a failed
        // part.
        m_transferred -= written;
    }
    return result;
}

KXOssResult KXOssResumableDownload::run(qint64 partSize, int threads,
                                        const KXOssClient::Progress &progress)
{
    m_progress = progress;
    if (partSize <= 0)
        partSize = kDefaultPartSize;
    const KXOssResult head = m_client.headObject(m_bucket, m_key);
    if (!head.ok)
        return head;
    bool sizeOk = false;
    const qint64 size = head.headers.value("content-length").toLongLong(&sizeOk);
    if (!sizeOk || size < 0)
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the store gave no object size"));
    const QByteArray etag = head.headers.value("etag");
    if (!QDir().mkpath(QFileInfo(m_target).absolutePath()))
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the target folder cannot be made"));

    if (!restore(size, etag, partSize)) {
        m_done.clear();
        QFile file(m_partFile);
        // The full size up front gives each worker its offset to seek to, and restore() compares
        // against it later. The size therefore says nothing about how much has arrived; the done
        // list does.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
            return KXOssResult::failure(QStringLiteral("ClientError"),
                                        QStringLiteral("the part file cannot be made"));
        saveCheckpoint(size, etag, partSize);
    }

    // Rounds up: 2.5 MiB in 1 MiB parts gives 3. An empty object gives 0 parts, so the workers
    // find nothing to do and the empty part file becomes the target.
    const int parts = int((size + partSize - 1) / partSize);
    std::vector<int> pending;
    m_total = size;
    m_transferred = 0;
    for (int index = 0; index < parts; ++index) {
        if (m_done.contains(index))
            m_transferred += std::min(partSize, size - qint64(index) * partSize);
        else
            pending.push_back(index);
    }
    if (m_progress)
        m_progress(m_transferred, m_total);

    std::atomic<size_t> next{0};
    bool failed = false;
    KXOssResult firstError;
    auto worker = [&]() {
        for (;;) {
            // The atomic increment hands each slot to one worker only.
            const size_t slot = next++;
            if (slot >= pending.size())
                return;
            const int index = pending[slot];
            const qint64 begin = qint64(index) * partSize;
            // Range ends are inclusive: for 2621440 bytes in 1 MiB parts, part 2 runs from 2097152
            // to 2621439.
            const qint64 end = std::min(size, begin + partSize) - 1;
            const KXOssResult result = fetchPart(index, begin, end);
            std::lock_guard<std::mutex> locker(m_mutex);
            if (!result.ok) {
                if (!failed) {
                    failed = true;
                    firstError = result;
                }
                return;
            }
            // After a failure elsewhere the worker stops with the part in hand left unrecorded, so
            // the next run fetches it again.
            if (failed)
                return;
            m_done.insert(index);
            saveCheckpoint(size, etag, partSize);
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread works too, hence the minus one: 4 threads for 2 pending parts make 1
    // helper. With nothing pending the count is -1 and the loop starts none.
    const int helperCount = std::min<int>(std::max(threads, 1), int(pending.size())) - 1;
    for (int i = 0; i < helperCount; ++i)
        helpers.emplace_back(worker);
    worker();
    for (std::thread &helper : helpers)
        helper.join();
    if (failed)
        return firstError;

    // rename() replaces an existing target in one step, so readers see the
    // old file or the new one, never a mixture.
    if (std::rename(QFile::encodeName(m_partFile).constData(),
                    QFile::encodeName(m_target).constData())
        != 0)
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the target cannot be replaced"));
    // Comes after the rename, so that a failed rename still leaves the record for another run.
    m_checkpoint.remove();
    // The caller gets the headers of the whole object from the HEAD answer, not those of a single
    // range.
    KXOssResult done = head;
    done.ok = true;
    return done;
}
