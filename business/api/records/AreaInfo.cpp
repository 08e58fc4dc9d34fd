/*
 * Converts one area record to and from a QVariantMap, with both directions driven by the same key
 * table.
 */
#include "business/api/records/AreaInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Key case matters: parentID ends in a capital D while id is lower case, and a lookup for parentId
// would not find it.
const RecordKeys<AreaInfo> kAreaInfoKeys = {
    {QStringLiteral("grade"), &AreaInfo::grade},
    {QStringLiteral("id"), &AreaInfo::id},
    {QStringLiteral("language"), &AreaInfo::language},
    {QStringLiteral("name"), &AreaInfo::name},
    {QStringLiteral("parentID"), &AreaInfo::parentID},
    {QStringLiteral("path"), &AreaInfo::path},
    {QStringLiteral("tradeType"), &AreaInfo::tradeType},
};
} // namespace

QVariantMap AreaInfo::toMap() const
{
    return kAreaInfoKeys.toMap(*this);
}

void AreaInfo::loadMap(const QVariantMap &map)
{
    kAreaInfoKeys.load(map, *this);
}
