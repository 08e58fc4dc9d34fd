#pragma once

#include "support/objectstore/KXOssCheckpoint.h"
#include "support/objectstore/KXOssClient.h"

#include <QSet>
#include <QString>

#include <mutex>

// One resumable download: the object's ranges go into "<target>.part" on a
// few threads, each finished range is written to the checkpoint, and the
// part file replaces the target only once complete. A failed run leaves the
// target as it was and the part file and checkpoint for the next run, which
// fetches only the missing ranges when the object is unchanged.
class KXOssResumableDownload
{
public:
    KXOssResumableDownload(KXOssClient &client, const QString &bucket, const QString &key,
                           const QString &targetFile, const QString &checkpointDir);

    KXOssResult run(qint64 partSize, int threads, const KXOssClient::Progress &progress);

private:
    bool restore(qint64 size, const QByteArray &etag, qint64 partSize);
    void saveCheckpoint(qint64 size, const QByteArray &etag, qint64 partSize);
    KXOssResult fetchPart(int index, qint64 begin, qint64 end);

    KXOssClient &m_client;
    QString m_bucket;
    QString m_key;
    QString m_target;
    QString m_partFile;
    KXOssCheckpoint m_checkpoint;

    std::mutex m_mutex; // guards everything below
    QSet<int> m_done;
    qint64 m_transferred = 0;
    qint64 m_total = 0;
    KXOssClient::Progress m_progress;
};
