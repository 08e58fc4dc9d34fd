/*
 * Converts an IndustryCategory to and from a QVariantMap, with both directions driven by one key
 * table.
 */
#include "business/api/records/IndustryCategory.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The strings are the map's key names, so changing one alters the format read and written.
const RecordKeys<IndustryCategory> kIndustryCategoryKeys = {
    {QStringLiteral("id"), &IndustryCategory::id},
    {QStringLiteral("indId"), &IndustryCategory::indId},
    {QStringLiteral("familyId"), &IndustryCategory::familyId},
    {QStringLiteral("className"), &IndustryCategory::className},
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
