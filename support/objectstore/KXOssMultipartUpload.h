#pragma once

#include "support/objectstore/KXOssCheckpoint.h"
#include "support/objectstore/KXOssClient.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <condition_variable>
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
    // Records of finished parts are written by a thread of their own while
    // the parts go on: writing and renaming the file takes as long as sending
    // a few hundred KiB. postCheckpoint() hands a record over (the latest
    // one wins when several wait); writeCheckpoints() writes every record
    // posted after the one numbered written, runs until
    // stopCheckpointWriter() and returns once the last record is on disk.
    void postCheckpoint(const QJsonObject &state, quint64 sequence);
    void writeCheckpoints(quint64 written);
    void stopCheckpointWriter();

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

    std::mutex m_checkpointMutex; // guards the four below
    std::condition_variable m_checkpointPosted;
    QJsonObject m_checkpointState;
    quint64 m_checkpointPostedSequence = 0;
    bool m_checkpointStop = false;

    std::mutex m_progressMutex; // guards the two below
    qint64 m_transferred = 0;
    KXOssClient::Progress m_progress;
};
