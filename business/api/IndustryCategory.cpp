/*
 * Converts IndustryCategory to and from a map through one table.
 */
#include "business/api/IndustryCategory.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys id, indId and familyId are distinct entries; a map carrying one does not supply the
// others.
const RecordKeys<IndustryCategory> kIndustryCategoryKeys = {
    {"id", &IndustryCategory::id},
    {"indId", &IndustryCategory::indId},
    {"familyId", &IndustryCategory::familyId},
    {"className", &IndustryCategory::className},
};
} // namespace

QVariantMap IndustryCategory::toMap() const
{
    return kIndustryCategoryKeys.toMap(*this);
}

void IndustryCategory::loadMap(const QVariantMap &map)
{
    kIndustryCategoryKeys.load(map, *this);
}
