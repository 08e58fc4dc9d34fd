/*
 * Converts one employee position with its rights to and from a QVariantMap.
 */
#include "business/api/records/EmployeeStation.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// rights and rightsName are independent texts, as are position and positionName, so code that
// changes one of a pair must set the other itself. No row is flagged, so both times are written
// back too.
const RecordKeys<EmployeeStation> kEmployeeStationKeys = {
    {QStringLiteral("rightsName"), &EmployeeStation::rightsName},
    {QStringLiteral("id"), &EmployeeStation::id},
    {QStringLiteral("organId"), &EmployeeStation::organId},
    {QStringLiteral("position"), &EmployeeStation::position},
    {QStringLiteral("positionName"), &EmployeeStation::positionName},
    {QStringLiteral("isCfg"), &EmployeeStation::isCfg},
    {QStringLiteral("createTime"), &EmployeeStation::createTime},
    {QStringLiteral("updateTime"), &EmployeeStation::updateTime},
    {QStringLiteral("rights"), &EmployeeStation::rights},
};
} // namespace

QVariantMap EmployeeStation::toMap() const
{
    return kEmployeeStationKeys.toMap(*this);
}

void EmployeeStation::loadMap(const QVariantMap &map)
{
    kEmployeeStationKeys.load(map, *this);
}
