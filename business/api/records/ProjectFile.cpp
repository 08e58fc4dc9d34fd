/*
 * Converts the description of a project file to and from a QVariantMap, using one table for both
 * directions. fileUrl is carried as text and nothing is fetched from it here.
 */
#include "business/api/records/ProjectFile.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// createUID and createOID are distinct int members whose keys differ by one letter. Swapping their
// member pointers would still compile, because the types match, and would exchange the two values
// in both directions.
const RecordKeys<ProjectFile> kProjectFileKeys = {
    {QStringLiteral("linkOrganName"), &ProjectFile::linkOrganName},
    {QStringLiteral("id"), &ProjectFile::id},
    {QStringLiteral("remarks"), &ProjectFile::remarks},
    {QStringLiteral("projectID"), &ProjectFile::projectID},
    {QStringLiteral("fileName"), &ProjectFile::fileName},
    {QStringLiteral("fileUrl"), &ProjectFile::fileUrl},
    {QStringLiteral("fileSize"), &ProjectFile::fileSize},
    {QStringLiteral("fileType"), &ProjectFile::fileType},
    {QStringLiteral("createUID"), &ProjectFile::createUID},
    {QStringLiteral("createTime"), &ProjectFile::createTime},
    {QStringLiteral("fileSource"), &ProjectFile::fileSource},
    {QStringLiteral("linkOrganID"), &ProjectFile::linkOrganID},
    {QStringLiteral("createOID"), &ProjectFile::createOID},
    {QStringLiteral("text"), &ProjectFile::text},
    {QStringLiteral("updateTime"), &ProjectFile::updateTime},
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
