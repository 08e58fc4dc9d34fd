#pragma once

#include "support/objectstore/KXOssRequest.h"
#include "support/objectstore/KXOssResult.h"
#include "support/objectstore/KXOssSigner.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;

struct KXOssClientSettings
{
    int stallTimeoutSecs = 60;               // fail when nothing arrives for this long
    qint64 uploadPartSize = 8 * 1024 * 1024; // a smaller file goes up in one request
    int uploadThreads = 3;
};

// A client of the object store's REST protocol. Objects are addressed as
// bucket and key below the endpoint ("http://host:port" or a bare host);
// an IP or "localhost" endpoint takes the bucket as the first path segment,
// a host name as its first label.
//
// Every operation blocks the calling thread and may run on any thread, in
// parallel. disableRequest() aborts every exchange in flight within about a
// second (also a stalled one) and makes all later ones fail at once.
class KXOssClient
{
public:
    using Progress = KXOssRequest::Progress;
    using SubResources = QList<QPair<QByteArray, QString>>; // name, value ("" for a bare name)

    using Settings = KXOssClientSettings;

    KXOssClient(const QString &endpoint, const QString &keyId, const QString &keySecret,
                const Settings &settings = Settings());

    // process: the image-processing parameter ("image/info", "image/resize,..."), or empty.
    KXOssResult getObject(const QString &bucket, const QString &key, const QString &process,
                          QIODevice *sink, const Progress &progress = Progress());
    // The body lands in the result; for small answers such as "image/info".
    KXOssResult getObjectToMemory(const QString &bucket, const QString &key,
                                  const QString &process);
    KXOssResult headObject(const QString &bucket, const QString &key);
    KXOssResult putObject(const QString &bucket, const QString &key, QIODevice *source,
                          const Progress &progress = Progress());

    // By full address: sent as it is, without a signature (addresses of the
    // store carry their own).
    KXOssResult getObjectByUrl(const QString &url, QIODevice *sink,
                               const Progress &progress = Progress());
    KXOssResult putObjectByUrl(const QString &url, QIODevice *source,
                               const Progress &progress = Progress());

    // Resumable download in ranges of partSize on up to threads threads. The
    // target is replaced atomically on success only; finished ranges are
    // remembered under checkpointDir so that a later call continues.
    KXOssResult downloadObject(const QString &bucket, const QString &key, const QString &targetFile,
                               const QString &checkpointDir, qint64 partSize, int threads,
                               const Progress &progress = Progress());
    // Resumable multipart upload with the settings' part size and threads.
    KXOssResult uploadObject(const QString &bucket, const QString &key, const QString &localFile,
                             const QString &checkpointDir, const Progress &progress = Progress());

    void disableRequest();
    bool isDisabled() const;

    // A request for bucket/key with the query, Date, Content-Type and the
    // signature set, bound to this client's abort flag.
    KXOssRequest request(const QByteArray &method, const QString &bucket, const QString &key,
                         const SubResources &subResources = SubResources(),
                         const QByteArray &contentType = QByteArray()) const;
    const Settings &settings() const { return m_settings; }

private:
    KXOssRequest plainRequest(const QByteArray &method, const QByteArray &url) const;

    QString m_scheme;
    QString m_hostPort;
    bool m_pathStyle = false;
    bool m_signed = false;
    KXOssSigner m_signer;
    Settings m_settings;
    std::shared_ptr<std::atomic_bool> m_disabled;
};
