/*
 * Converts GCategoryInfo to and from a QVariantMap, with one key table behind both methods.
 */
#include "business/api/records/GCategoryInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "parentID" and "level" place an entry in a hierarchy, but conversion treats them as ordinary
// fields: no tree is built and no parent is looked up here.
const RecordKeys<GCategoryInfo> kGCategoryInfoKeys = {
    {QStringLiteral("code"), &GCategoryInfo::code},
    {QStringLiteral("id"), &GCategoryInfo::id},
    {QStringLiteral("isShow"), &GCategoryInfo::isShow},
    {QStringLiteral("level"), &GCategoryInfo::level},
    {QStringLiteral("name"), &GCategoryInfo::name},
    {QStringLiteral("parentID"), &GCategoryInfo::parentID},
    {QStringLiteral("pinYin"), &GCategoryInfo::pinYin},
    {QStringLiteral("sortOrder"), &GCategoryInfo::sortOrder},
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
