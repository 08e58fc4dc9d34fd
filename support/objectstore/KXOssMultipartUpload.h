#pragma once

#include "support/objectstore/KXOssCheckpoint.h"
#include "support/objectstore/KXOssClient.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <mutex>

// One resumable upload. A file no larger than the client's part size goes up
// in one request; a larger one as a multipart upload whose id and finished
// parts are kept in the checkpoint, so a later run of the same file (same
// size and modification time) sends only the missing parts.
class KXOssMultipartUpload
{
public:
    KXOssMultipartUpload(KXOssClient &client, const QString &bucket, const QString &key,
                         const QString &localFile, const QString &checkpointDir);

    KXOssResult run(const KXOssClient::Progress &progress);

private:
    KXOssResult runParts(bool mayResume);
    KXOssResult initiate();
    KXOssResult uploadPart(int number, qint64 begin, qint64 length);
    KXOssResult complete();
    QJsonObject checkpointState() const; // with m_mutex held
    // Writes state unless a later one is written already. Parts finish on
    // several threads: the file is written outside m_mutex, so that a
    // finished part's record does not hold up the others' transfers.
    void saveCheckpoint(const QJsonObject &state, quint64 sequence);

    KXOssClient &m_client;
    QString m_bucket;
    QString m_key;
    QString m_localFile;
    KXOssCheckpoint m_checkpoint;
    qint64 m_size = 0;
    qint64 m_modified = 0;
    qint64 m_partSize = 0;

    std::mutex m_mutex; // guards the three below
    QString m_uploadId;
    QMap<int, QString> m_etags; // part number -> ETag
    quint64 m_checkpointSequence = 0;

    std::mutex m_checkpointMutex; // guards the checkpoint file and the one below
    quint64 m_checkpointWritten = 0;

    std::mutex m_progressMutex; // guards the two below
    qint64 m_transferred = 0;
    KXOssClient::Progress m_progress;
};
