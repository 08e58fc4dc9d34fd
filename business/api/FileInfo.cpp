/*
 * Converts the record to and from a QVariantMap through a key table that both methods use, leaving
 * the object unchanged when saving.
 */
#include "business/api/FileInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<FileInfo> kFileInfoKeys = {
    {"fileSuffix", &FileInfo::fileSuffix},
    {"fileName", &FileInfo::fileName},
    {"filePath", &FileInfo::filePath},
    {"sort", &FileInfo::sort},
    {"fileSize", &FileInfo::fileSize},
    {"fileType", &FileInfo::fileType},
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
