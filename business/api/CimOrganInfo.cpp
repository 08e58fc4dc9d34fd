/*
 * Maps the record to and from a QVariantMap, with one table deciding which fields take part.
 */
#include "business/api/CimOrganInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Some spellings differ from neighbouring records: the keys here are groupId and phone, where
// ChatRoomInfo has grpId and BusinessGroupInfo has telephone.
const RecordKeys<CimOrganInfo> kCimOrganInfoKeys = {
    {"id", &CimOrganInfo::id},
    {"organName", &CimOrganInfo::organName},
    {"phone", &CimOrganInfo::phone},
    {"describe", &CimOrganInfo::describe},
    {"py", &CimOrganInfo::py},
    {"linkMan", &CimOrganInfo::linkMan},
    {"address", &CimOrganInfo::address},
    {"pcd", &CimOrganInfo::pcd},
    {"groupId", &CimOrganInfo::groupId},
    {"province", &CimOrganInfo::province},
    {"city", &CimOrganInfo::city},
    {"district", &CimOrganInfo::district},
};
} // namespace

QVariantMap CimOrganInfo::toMap() const
{
    return kCimOrganInfoKeys.toMap(*this);
}

void CimOrganInfo::loadMap(const QVariantMap &map)
{
    kCimOrganInfoKeys.load(map, *this);
}
