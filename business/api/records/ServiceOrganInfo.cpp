/*
 * Converts a ServiceOrganInfo to and from a map with two nested records and a number.
 */
#include "business/api/records/ServiceOrganInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<ServiceOrganInfo> kServiceOrganInfoKeys = {
    {QStringLiteral("organ"), &ServiceOrganInfo::organ},
    {QStringLiteral("user"), &ServiceOrganInfo::user},
    {QStringLiteral("role"), &ServiceOrganInfo::role},
};
} // namespace

QVariantMap ServiceOrganInfo::toMap() const
{
    return kServiceOrganInfoKeys.toMap(*this);
}

void ServiceOrganInfo::loadMap(const QVariantMap &map)
{
    // When "organ" or "user" is missing, that record's loadMap() still runs, on an empty map.
    kServiceOrganInfoKeys.load(map, *this);
}
