#include "support/objectstore/KXOssMultipartUpload.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

KXOssMultipartUpload::KXOssMultipartUpload(KXOssClient &client, const QString &bucket,
                                           const QString &key, const QString &localFile,
                                           const QString &checkpointDir)
    : m_client(client)
    , m_bucket(bucket)
    , m_key(key)
    , m_localFile(localFile)
    , m_checkpoint(checkpointDir,
                   "upload\n" + bucket.toUtf8() + '\n' + key.toUtf8() + '\n' + localFile.toUtf8())
{
}

KXOssResult KXOssMultipartUpload::run(const KXOssClient::Progress &progress)
{
    m_progress = progress;
    const QFileInfo info(m_localFile);
    if (!info.isFile() || !info.isReadable())
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the local file cannot be read"));
    m_size = info.size();
    m_modified = info.lastModified().toMSecsSinceEpoch();
    m_partSize = std::max<qint64>(m_client.settings().uploadPartSize, 100 * 1024);

    if (m_size <= m_partSize) {
        QFile file(m_localFile);
        if (!file.open(QIODevice::ReadOnly))
            return KXOssResult::failure(QStringLiteral("ClientError"),
                                        QStringLiteral("the local file cannot be read"));
        return m_client.putObject(m_bucket, m_key, &file, progress);
    }
    KXOssResult result = runParts(true);
    if (!result.ok
        && (result.code == QLatin1String("NoSuchUpload")
            || result.code == QLatin1String("InvalidPart"))) {
        // The store forgot the upload of the checkpoint, or no longer has the
        // parts it lists: start over once.
        m_checkpoint.remove();
        result = runParts(false);
    }
    return result;
}

KXOssResult KXOssMultipartUpload::runParts(bool mayResume)
{
    m_uploadId.clear();
    m_etags.clear();
    const QJsonObject state = mayResume ? m_checkpoint.load() : QJsonObject();
    if (state.value(QStringLiteral("size")).toDouble() == double(m_size)
        && state.value(QStringLiteral("modified")).toDouble() == double(m_modified)
        && state.value(QStringLiteral("partSize")).toDouble() == double(m_partSize)) {
        m_uploadId = state.value(QStringLiteral("uploadId")).toString();
        const QJsonObject parts = state.value(QStringLiteral("parts")).toObject();
        for (auto it = parts.begin(); it != parts.end(); ++it)
            m_etags.insert(it.key().toInt(), it.value().toString());
    }
    if (m_uploadId.isEmpty()) {
        m_etags.clear();
        const KXOssResult started = initiate();
        if (!started.ok)
            return started;
        m_checkpoint.save(checkpointState());
    }

    const int parts = int((m_size + m_partSize - 1) / m_partSize);
    std::vector<int> pending;
    m_transferred = 0;
    for (int number = 1; number <= parts; ++number) {
        if (m_etags.contains(number))
            m_transferred += std::min(m_partSize, m_size - qint64(number - 1) * m_partSize);
        else
            pending.push_back(number);
    }

    // After a failure no further part is started, but a part that another
    // thread finished is still recorded, so the next run need not send it again.
    std::atomic<size_t> next{0};
    std::atomic_bool failed{false};
    KXOssResult firstError;
    auto worker = [&]() {
        while (!failed) {
            const size_t slot = next++;
            if (slot >= pending.size())
                return;
            const int number = pending[slot];
            const qint64 begin = qint64(number - 1) * m_partSize;
            const KXOssResult result = uploadPart(number, begin, std::min(m_partSize, m_size - begin));
            QJsonObject state;
            quint64 sequence = 0;
            {
                std::lock_guard<std::mutex> locker(m_mutex);
                if (!result.ok) {
                    if (!failed.exchange(true))
                        firstError = result;
                    return;
                }
                const QByteArray etag = result.headers.value("etag");
                if (etag.isEmpty()) {
                    if (!failed.exchange(true))
                        firstError = KXOssResult::failure(QStringLiteral("ClientError"),
                                                          QStringLiteral("the store gave no ETag"));
                    return;
                }
                m_etags.insert(number, QString::fromLatin1(etag));
                state = checkpointState();
                sequence = ++m_checkpointSequence;
            }
            postCheckpoint(state, sequence);
        }
    };
    // Records of an earlier run are on disk; the writer starts from them,
    // taken here, before any part can post a record of this run.
    quint64 written = 0;
    {
        std::lock_guard<std::mutex> locker(m_checkpointMutex);
        m_checkpointStop = false;
        written = m_checkpointPostedSequence;
    }
    std::thread writer(&KXOssMultipartUpload::writeCheckpoints, this, written);
    std::vector<std::thread> helpers;
    const int threads = std::max(m_client.settings().uploadThreads, 1);
    const int helperCount = std::min<int>(threads, int(pending.size())) - 1;
    for (int i = 0; i < helperCount; ++i)
        helpers.emplace_back(worker);
    worker();
    for (std::thread &helper : helpers)
        helper.join();
    stopCheckpointWriter();
    writer.join();
    if (failed)
        return firstError;

    const KXOssResult completed = complete();
    if (completed.ok)
        m_checkpoint.remove();
    return completed;
}

KXOssResult KXOssMultipartUpload::initiate()
{
    KXOssRequest post = m_client.request("POST", m_bucket, m_key, {{"uploads", QString()}},
                                         "application/octet-stream");
    post.setBody(QByteArray());
    KXOssResult result = post.perform();
    if (!result.ok)
        return result;
    const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("<UploadId>([^<]+)</UploadId>"))
                    .match(QString::fromUtf8(result.body));
    if (!match.hasMatch())
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the store gave no upload id"));
    m_uploadId = match.captured(1);
    return result;
}

KXOssResult KXOssMultipartUpload::uploadPart(int number, qint64 begin, qint64 length)
{
    QFile file(m_localFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(begin))
        return KXOssResult::failure(QStringLiteral("ClientError"),
                                    QStringLiteral("the local file cannot be read"));
    KXOssRequest put = m_client.request(
            "PUT", m_bucket, m_key,
            {{"partNumber", QString::number(number)}, {"uploadId", m_uploadId}},
            "application/octet-stream");
    qint64 sent = 0;
    put.setReader(
            [&](char *data, size_t size) -> size_t {
                const qint64 wanted = std::min<qint64>(qint64(size), length - sent);
                const qint64 read = wanted > 0 ? file.read(data, wanted) : 0;
                if (read <= 0)
                    return 0;
                sent += read;
                std::lock_guard<std::mutex> locker(m_progressMutex);
                m_transferred += read;
                if (m_progress)
                    m_progress(m_transferred, m_size);
                return size_t(read);
            },
            length);
    KXOssResult result = put.perform();
    if (!result.ok) {
        std::lock_guard<std::mutex> locker(m_progressMutex);
        m_transferred -= sent;
    }
    return result;
}

KXOssResult KXOssMultipartUpload::complete()
{
    QString body = QStringLiteral("<CompleteMultipartUpload>");
    for (auto it = m_etags.cbegin(); it != m_etags.cend(); ++it) {
        body += QStringLiteral("<Part><PartNumber>%1</PartNumber><ETag>%2</ETag></Part>")
                        .arg(it.key())
                        .arg(xmlEscaped(it.value()));
    }
    body += QStringLiteral("</CompleteMultipartUpload>");
    KXOssRequest post = m_client.request("POST", m_bucket, m_key, {{"uploadId", m_uploadId}},
                                         "application/xml");
    post.setBody(body.toUtf8());
    return post.perform();
}

QJsonObject KXOssMultipartUpload::checkpointState() const
{
    QJsonObject parts;
    for (auto it = m_etags.cbegin(); it != m_etags.cend(); ++it)
        parts.insert(QString::number(it.key()), it.value());
    return QJsonObject{{QStringLiteral("uploadId"), m_uploadId},
                       {QStringLiteral("size"), double(m_size)},
                       {QStringLiteral("modified"), double(m_modified)},
                       {QStringLiteral("partSize"), double(m_partSize)},
                       {QStringLiteral("parts"), parts}};
}

void KXOssMultipartUpload::postCheckpoint(const QJsonObject &state, quint64 sequence)
{
    {
        std::lock_guard<std::mutex> locker(m_checkpointMutex);
        if (sequence <= m_checkpointPostedSequence)
            return; // a record with more parts is waiting already
        m_checkpointState = state;
        m_checkpointPostedSequence = sequence;
    }
    m_checkpointPosted.notify_one();
}

void KXOssMultipartUpload::writeCheckpoints(quint64 written)
{
    std::unique_lock<std::mutex> locker(m_checkpointMutex);
    for (;;) {
        m_checkpointPosted.wait(locker, [&] { return m_checkpointStop || m_checkpointPostedSequence > written; });
        if (m_checkpointPostedSequence > written) {
            const QJsonObject state = m_checkpointState;
            written = m_checkpointPostedSequence;
            locker.unlock();
            m_checkpoint.save(state);
            locker.lock();
            continue;
        }
        return; // stopped with nothing left to write
    }
}

void KXOssMultipartUpload::stopCheckpointWriter()
{
    {
        std::lock_guard<std::mutex> locker(m_checkpointMutex);
        m_checkpointStop = true;
    }
    m_checkpointPosted.notify_one();
}
