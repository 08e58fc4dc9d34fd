/*
 * Converts a StrictSelectionInfo to and from a map that has a single key.
 */
#include "business/api/records/StrictSelectionInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The member is itself a record, so its fields belong one level down, under this key, and not
// beside it.
const RecordKeys<StrictSelectionInfo> kStrictSelectionInfoKeys = {
    {QStringLiteral("strictSelectionInfoExt"), &StrictSelectionInfo::strictSelectionInfoExt},
};
} // namespace

QVariantMap StrictSelectionInfo::toMap() const
{
    return kStrictSelectionInfoKeys.toMap(*this);
}

void StrictSelectionInfo::loadMap(const QVariantMap &map)
{
    kStrictSelectionInfoKeys.load(map, *this);
}
