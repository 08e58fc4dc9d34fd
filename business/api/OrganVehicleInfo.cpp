/*
 * Converts one organ vehicle record to and from a QVariantMap through a shared key table.
 */
#include "business/api/OrganVehicleInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// brandID, makeID and seriesID pass RecordKey::NumberText() as a third argument, while id and
// organID do not. Keep it when editing these rows, because without it the three would be treated
// like the plain entries.
const RecordKeys<OrganVehicleInfo> kOrganVehicleInfoKeys = {
    {"id", &OrganVehicleInfo::id},
    {"organID", &OrganVehicleInfo::organID},
    {"brandID", &OrganVehicleInfo::brandID, RecordKey::NumberText()},
    {"brandName", &OrganVehicleInfo::brandName},
    {"makeID", &OrganVehicleInfo::makeID, RecordKey::NumberText()},
    {"makeName", &OrganVehicleInfo::makeName},
    {"seriesID", &OrganVehicleInfo::seriesID, RecordKey::NumberText()},
    {"seriesName", &OrganVehicleInfo::seriesName},
    {"createUID", &OrganVehicleInfo::createUID},
    {"createTime", &OrganVehicleInfo::createTime},
    {"updateUID", &OrganVehicleInfo::updateUID},
    {"updateTime", &OrganVehicleInfo::updateTime},
};
} // namespace

QVariantMap OrganVehicleInfo::toMap() const
{
    return kOrganVehicleInfoKeys.toMap(*this);
}

void OrganVehicleInfo::loadMap(const QVariantMap &map)
{
    kOrganVehicleInfoKeys.load(map, *this);
}
