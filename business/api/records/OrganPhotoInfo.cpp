/*
 * Converts a photo record between struct and QVariantMap through one table used by both methods.
 */
#include "business/api/records/OrganPhotoInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// path and thumbPath travel as texts like any other row; converting the record does not open the
// files they name.
const RecordKeys<OrganPhotoInfo> kOrganPhotoInfoKeys = {
    {QStringLiteral("id"), &OrganPhotoInfo::id},
    {QStringLiteral("organID"), &OrganPhotoInfo::organID},
    {QStringLiteral("photoType"), &OrganPhotoInfo::photoType},
    {QStringLiteral("path"), &OrganPhotoInfo::path},
    {QStringLiteral("thumbPath"), &OrganPhotoInfo::thumbPath},
    {QStringLiteral("isDelete"), &OrganPhotoInfo::isDelete},
    {QStringLiteral("isCloud"), &OrganPhotoInfo::isCloud},
};
} // namespace

QVariantMap OrganPhotoInfo::toMap() const
{
    return kOrganPhotoInfoKeys.toMap(*this);
}

void OrganPhotoInfo::loadMap(const QVariantMap &map)
{
    kOrganPhotoInfoKeys.load(map, *this);
}
