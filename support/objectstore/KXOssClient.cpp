#include "support/objectstore/KXOssClient.h"

#include "support/objectstore/KXOssMultipartUpload.h"
#include "support/objectstore/KXOssResumableDownload.h"

#include <QRegularExpression>
#include <QIODevice>
#include <QUrl>

#include <algorithm>

namespace {

KXOssRequest::Writer deviceWriter(QIODevice *sink)
{
    return [sink](const char *data, size_t size) {
        return sink->write(data, qint64(size)) == qint64(size);
    };
}

KXOssRequest::Reader deviceReader(QIODevice *source)
{
    return [source](char *data, size_t size) -> size_t {
        const qint64 read = source->read(data, qint64(size));
        return read > 0 ? size_t(read) : 0;
    };
}

} // namespace

KXOssClient::KXOssClient(const QString &endpoint, const QString &keyId, const QString &keySecret,
                         const Settings &settings)
    : m_signer(keyId, keySecret)
    , m_settings(settings)
    , m_disabled(std::make_shared<std::atomic_bool>(false))
{
    QString text = endpoint.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    m_scheme = url.scheme().isEmpty() ? QStringLiteral("http") : url.scheme();
    m_hostPort = url.host() + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
    // Buckets cannot be host labels of an IP address.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9.]+$"));
    m_pathStyle = ipv4.match(url.host()).hasMatch() || url.host().contains(QLatin1Char(':'))
                  || url.host() == QLatin1String("localhost");
    m_signed = !keyId.isEmpty();
}

KXOssRequest KXOssClient::plainRequest(const QByteArray &method, const QByteArray &url) const
{
    KXOssRequest request(method, url);
    request.setAbortFlag(m_disabled.get());
    request.setStallTimeout(m_settings.stallTimeoutSecs);
    return request;
}

KXOssRequest KXOssClient::request(const QByteArray &method, const QString &bucket,
                                  const QString &key, const SubResources &subResources,
                                  const QByteArray &contentType) const
{
    const QByteArray encodedKey = QUrl::toPercentEncoding(key, "/");
    QByteArray url = m_scheme.toLatin1() + "://";
    if (m_pathStyle)
        url += m_hostPort.toUtf8() + '/' + QUrl::toPercentEncoding(bucket) + '/' + encodedKey;
    else
        url += bucket.toUtf8() + '.' + m_hostPort.toUtf8() + '/' + encodedKey;

    SubResources sorted = subResources;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray query;
    QByteArray resourceQuery;
    for (const auto &sub : qAsConst(sorted)) {
        const char *separator = query.isEmpty() ? "?" : "&";
        query += separator + sub.first;
        resourceQuery += separator + sub.first;
        if (!sub.second.isEmpty()) {
            query += '=' + QUrl::toPercentEncoding(sub.second, "/,");
            resourceQuery += '=' + sub.second.toUtf8();
        }
    }

    KXOssRequest request = plainRequest(method, url + query);
    const QByteArray date = KXOssSigner::httpDate();
    request.addHeader("Date: " + date);
    if (!contentType.isEmpty())
        request.addHeader("Content-Type: " + contentType);
    if (m_signed) {
        const QByteArray resource = '/' + bucket.toUtf8() + '/' + key.toUtf8() + resourceQuery;
        request.addHeader("Authorization: "
                          + m_signer.authorization(method, QByteArray(), contentType, date, {},
                                                   resource));
    }
    return request;
}

KXOssResult KXOssClient::getObject(const QString &bucket, const QString &key,
                                   const QString &process, QIODevice *sink,
                                   const Progress &progress)
{
    SubResources subs;
    if (!process.isEmpty())
        subs.append({"x-oss-process", process});
    KXOssRequest get = request("GET", bucket, key, subs);
    get.setWriter(deviceWriter(sink));
    get.setProgress(progress);
    return get.perform();
}

KXOssResult KXOssClient::getObjectToMemory(const QString &bucket, const QString &key,
                                           const QString &process)
{
    SubResources subs;
    if (!process.isEmpty())
        subs.append({"x-oss-process", process});
    return request("GET", bucket, key, subs).perform();
}

KXOssResult KXOssClient::headObject(const QString &bucket, const QString &key)
{
    return request("HEAD", bucket, key).perform();
}

KXOssResult KXOssClient::putObject(const QString &bucket, const QString &key, QIODevice *source,
                                   const Progress &progress)
{
    KXOssRequest put = request("PUT", bucket, key, {}, "application/octet-stream");
    put.setReader(deviceReader(source), source->size() - source->pos());
    put.setProgress(progress);
    return put.perform();
}

KXOssResult KXOssClient::getObjectByUrl(const QString &url, QIODevice *sink,
                                        const Progress &progress)
{
    KXOssRequest get = plainRequest("GET", QUrl(url).toEncoded());
    get.setWriter(deviceWriter(sink));
    get.setProgress(progress);
    return get.perform();
}

KXOssResult KXOssClient::putObjectByUrl(const QString &url, QIODevice *source,
                                        const Progress &progress)
{
    KXOssRequest put = plainRequest("PUT", QUrl(url).toEncoded());
    put.setReader(deviceReader(source), source->size() - source->pos());
    put.setProgress(progress);
    return put.perform();
}

KXOssResult KXOssClient::downloadObject(const QString &bucket, const QString &key,
                                        const QString &targetFile, const QString &checkpointDir,
                                        qint64 partSize, int threads, const Progress &progress)
{
    KXOssResumableDownload download(*this, bucket, key, targetFile, checkpointDir);
    return download.run(partSize, threads, progress);
}

KXOssResult KXOssClient::uploadObject(const QString &bucket, const QString &key,
                                      const QString &localFile, const QString &checkpointDir,
                                      const Progress &progress)
{
    KXOssMultipartUpload upload(*this, bucket, key, localFile, checkpointDir);
    return upload.run(progress);
}

void KXOssClient::disableRequest()
{
    m_disabled->store(true);
}

bool KXOssClient::isDisabled() const
{
    return m_disabled->load();
}
