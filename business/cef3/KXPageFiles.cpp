/*
 * Covers the steps of the "openfile" command around the fetch: reading the store access from the
 * page's parameters, opening the fetched file, and turning the outcome or a player status into the
 * state for the page.
 */
#include "business/cef3/KXPageFiles.h"

#include "platform/core/KXFileInfo.h"
#include "platform/services/FileOpener.h"

#include <QFile>

KXPageFiles::State KXPageFiles::open(std::unique_ptr<KXFileInfo> file, FileOpener &opener)
{
    // A failed fetch delivers its record too, so the file on disk decides whether there is
    // something to open.
    if (!file || file->m_localPath.isEmpty() || !QFile::exists(file->m_localPath))
        return Missing;
    opener.open(file->m_localPath);
    return FileOpener::isMedia(file->m_localPath) ? NoReport : Opened;
}

KXPageFiles::State KXPageFiles::stateOf(MediaStatus status)
{
    switch (status) {
    case StatusUnknown:
    case StatusNoMedia:
    case StatusInvalid:
        return MediaFailed;
    case StatusStalled:
    case StatusEnded:
        return MediaEnded;
    // This is how audio gets its Opened report, since open returned NoReport for it.
    case StatusBuffered:
        return Opened;
    default:
        return NoReport;
    }
}

OssConfigInfo KXPageFiles::storeOf(const QVariantMap &params)
{
    OssConfigInfo store;
    store.endpoint = params.value(QStringLiteral("endpoint")).toString();
    store.accessKeyId = params.value(QStringLiteral("accessKeyId")).toString();
    store.accessKeySecret = params.value(QStringLiteral("accessKeySecret")).toString();
    store.bucketName = params.value(QStringLiteral("bucketName")).toString();
    return store;
}
