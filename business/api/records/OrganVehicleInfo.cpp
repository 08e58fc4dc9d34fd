/*
 * Converts a vehicle entry to and from a QVariantMap through one table, in which three ids change
 * between number and text on the way.
 */
#include "business/api/records/OrganVehicleInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// NumberText() marks brandID, makeID and seriesID, whose members are QString while the map holds
// numbers: 12 loads as "12" and goes out as 12 again. id and organID need no marker because their
// members are int already.
const RecordKeys<OrganVehicleInfo> kOrganVehicleInfoKeys = {
    {QStringLiteral("id"), &OrganVehicleInfo::id},
    {QStringLiteral("organID"), &OrganVehicleInfo::organID},
    {QStringLiteral("brandID"), &OrganVehicleInfo::brandID, RecordKey::NumberText()},
    {QStringLiteral("brandName"), &OrganVehicleInfo::brandName},
    {QStringLiteral("makeID"), &OrganVehicleInfo::makeID, RecordKey::NumberText()},
    {QStringLiteral("makeName"), &OrganVehicleInfo::makeName},
    {QStringLiteral("seriesID"), &OrganVehicleInfo::seriesID, RecordKey::NumberText()},
    {QStringLiteral("seriesName"), &OrganVehicleInfo::seriesName},
    {QStringLiteral("createUID"), &OrganVehicleInfo::createUID},
    {QStringLiteral("createTime"), &OrganVehicleInfo::createTime},
    {QStringLiteral("updateUID"), &OrganVehicleInfo::updateUID},
    {QStringLiteral("updateTime"), &OrganVehicleInfo::updateTime},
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
