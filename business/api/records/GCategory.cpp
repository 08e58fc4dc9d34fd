/*
 * Converts GCategory to and from a QVariantMap through one key table.
 */
#include "business/api/records/GCategory.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The stand codes and stand names are plain strings in the struct, so any splitting into single
// values is left to the code that uses them.
const RecordKeys<GCategory> kGCategoryKeys = {
    {QStringLiteral("gcategoryCode"), &GCategory::gcategoryCode},
    {QStringLiteral("gcategoryName"), &GCategory::gcategoryName},
    {QStringLiteral("id"), &GCategory::id},
    {QStringLiteral("standCodes"), &GCategory::standCodes},
    {QStringLiteral("standNames"), &GCategory::standNames},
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
