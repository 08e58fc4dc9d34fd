/*
 * Converts one organ photo record to and from a QVariantMap through a single key table.
 */
#include "business/api/OrganPhotoInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// path and thumbPath are independent entries; neither is derived from the other here. isDelete is
// carried as data and does not filter anything.
const RecordKeys<OrganPhotoInfo> kOrganPhotoInfoKeys = {
    {"id", &OrganPhotoInfo::id},
    {"organID", &OrganPhotoInfo::organID},
    {"photoType", &OrganPhotoInfo::photoType},
    {"path", &OrganPhotoInfo::path},
    {"thumbPath", &OrganPhotoInfo::thumbPath},
    {"isDelete", &OrganPhotoInfo::isDelete},
    {"isCloud", &OrganPhotoInfo::isCloud},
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
