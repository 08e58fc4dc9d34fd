/*
 * Converts the description of one file to and from a QVariantMap through a single key table.
 */
#include "business/api/records/FileInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// fileSuffix is a separate entry and is not derived from fileName; set both.
const RecordKeys<FileInfo> kFileInfoKeys = {
    {QStringLiteral("fileSuffix"), &FileInfo::fileSuffix},
    {QStringLiteral("fileName"), &FileInfo::fileName},
    {QStringLiteral("filePath"), &FileInfo::filePath},
    {QStringLiteral("sort"), &FileInfo::sort},
    {QStringLiteral("fileSize"), &FileInfo::fileSize},
    {QStringLiteral("fileType"), &FileInfo::fileType},
};
} // namespace

QVariantMap FileInfo::toMap() const
{
    return kFileInfoKeys.toMap(*this);
}

void FileInfo::loadMap(const QVariantMap &map)
{
    kFileInfoKeys.load(map, *this);
}
