/*
 * Converts one area to and from a QVariantMap through a shared key table.
 */
#include "business/api/AreaInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The parent's key is parentID with a capital ID, while the area's own is id.
const RecordKeys<AreaInfo> kAreaInfoKeys = {
    {"grade", &AreaInfo::grade},
    {"id", &AreaInfo::id},
    {"language", &AreaInfo::language},
    {"name", &AreaInfo::name},
    {"parentID", &AreaInfo::parentID},
    {"path", &AreaInfo::path},
    {"tradeType", &AreaInfo::tradeType},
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
