/*
 * Maps each downloaded address to the local path it was stored under, in an SQLite table keyed by
 * the address.
 */
#include "platform/services/KXOssDownloadDB.h"

#include "platform/core/KXFileInfo.h"
#include "platform/services/FileRecord.h"

namespace {

const QString kTable = QStringLiteral("downloadfile");

} // namespace

KXOssDownloadDB::KXOssDownloadDB()
    : SqliteDB(QStringLiteral("downloadfile"), false)
{
}

void KXOssDownloadDB::registerTables()
{
    registeTable(kTable, QStringLiteral("url"), KxProperties(FileRecord().toMap()));
}

QString KXOssDownloadDB::queryLocalPath(const QString &url)
{
    FileRecord record;
    queryByKey(kTable, url, record);
    // A query without a match leaves the fresh record's address empty, which marks the row as
    // missing.
    if (record.url.isEmpty())
        return QString();
    return record.local;
}

void KXOssDownloadDB::saveRecord(const KXFileInfo &file)
{
    FileRecord record;
    record.url = file.m_url;
    record.local = file.m_localPath;
    replace(kTable, record);
}
