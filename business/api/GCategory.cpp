/*
 * Converts the record through one key table; the code and name keys carry a gcategory prefix,
 * unlike the plain code and name in GCategoryInfo.
 */
#include "business/api/GCategory.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<GCategory> kGCategoryKeys = {
    {"gcategoryCode", &GCategory::gcategoryCode},
    {"gcategoryName", &GCategory::gcategoryName},
    {"id", &GCategory::id},
    {"standCodes", &GCategory::standCodes},
    {"standNames", &GCategory::standNames},
};
} // namespace

QVariantMap GCategory::toMap() const
{
    return kGCategoryKeys.toMap(*this);
}

void GCategory::loadMap(const QVariantMap &map)
{
    kGCategoryKeys.load(map, *this);
}
