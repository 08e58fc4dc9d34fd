/*
 * Converts the record to and from a QVariantMap using one shared key table.
 */
#include "business/api/GCategoryInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// CIndustryList has all of these keys as well, so a spelling changed here would no longer match
// that record.
const RecordKeys<GCategoryInfo> kGCategoryInfoKeys = {
    {"code", &GCategoryInfo::code},
    {"id", &GCategoryInfo::id},
    {"isShow", &GCategoryInfo::isShow},
    {"level", &GCategoryInfo::level},
    {"name", &GCategoryInfo::name},
    {"parentID", &GCategoryInfo::parentID},
    {"pinYin", &GCategoryInfo::pinYin},
    {"sortOrder", &GCategoryInfo::sortOrder},
};
} // namespace

QVariantMap GCategoryInfo::toMap() const
{
    return kGCategoryInfoKeys.toMap(*this);
}

void GCategoryInfo::loadMap(const QVariantMap &map)
{
    kGCategoryInfoKeys.load(map, *this);
}
