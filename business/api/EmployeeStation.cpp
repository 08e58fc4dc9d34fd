/*
 * Converts the record to and from a QVariantMap, using one table for both directions.
 */
#include "business/api/EmployeeStation.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys rights and rightsName are separate rows bound to separate members, so setting one in a
// map leaves the other without a value.
const RecordKeys<EmployeeStation> kEmployeeStationKeys = {
    {"rightsName", &EmployeeStation::rightsName},
    {"id", &EmployeeStation::id},
    {"organId", &EmployeeStation::organId},
    {"position", &EmployeeStation::position},
    {"positionName", &EmployeeStation::positionName},
    {"isCfg", &EmployeeStation::isCfg},
    {"createTime", &EmployeeStation::createTime},
    {"updateTime", &EmployeeStation::updateTime},
    {"rights", &EmployeeStation::rights},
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
