/*
 * Converts one project file record to and from a QVariantMap, with one table setting the keys for
 * both directions.
 */
#include "business/api/ProjectFile.h"

#include "business/api/RecordKeys_p.h"

namespace {
// id belongs to the file and projectID is a separate key. createUID and createOID differ by one
// letter, and linkOrganName is carried beside linkOrganID without being looked up.
const RecordKeys<ProjectFile> kProjectFileKeys = {
    {"linkOrganName", &ProjectFile::linkOrganName},
    {"id", &ProjectFile::id},
    {"remarks", &ProjectFile::remarks},
    {"projectID", &ProjectFile::projectID},
    {"fileName", &ProjectFile::fileName},
    {"fileUrl", &ProjectFile::fileUrl},
    {"fileSize", &ProjectFile::fileSize},
    {"fileType", &ProjectFile::fileType},
    {"createUID", &ProjectFile::createUID},
    {"createTime", &ProjectFile::createTime},
    {"fileSource", &ProjectFile::fileSource},
    {"linkOrganID", &ProjectFile::linkOrganID},
    {"createOID", &ProjectFile::createOID},
    {"text", &ProjectFile::text},
    {"updateTime", &ProjectFile::updateTime},
};
} // namespace

QVariantMap ProjectFile::toMap() const
{
    return kProjectFileKeys.toMap(*this);
}

void ProjectFile::loadMap(const QVariantMap &map)
{
    kProjectFileKeys.load(map, *this);
}
