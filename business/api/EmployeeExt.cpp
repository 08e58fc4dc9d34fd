/*
 * Moves the record's fields to and from a QVariantMap through one key table.
 */
#include "business/api/EmployeeExt.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys id, organId, position and positionName also appear in EmployeeStation, while bindPhone,
// buId, staffName and isMain also appear in ChatMemberInfo, in the same spelling.
const RecordKeys<EmployeeExt> kEmployeeExtKeys = {
    {"id", &EmployeeExt::id},
    {"organId", &EmployeeExt::organId},
    {"userId", &EmployeeExt::userId},
    {"bindPhone", &EmployeeExt::bindPhone},
    {"nickName", &EmployeeExt::nickName},
    {"position", &EmployeeExt::position},
    {"staffName", &EmployeeExt::staffName},
    {"isMain", &EmployeeExt::isMain},
    {"buId", &EmployeeExt::buId},
    {"jid", &EmployeeExt::jid},
    {"positionName", &EmployeeExt::positionName},
    {"sdesc", &EmployeeExt::sdesc},
    {"isOnline", &EmployeeExt::isOnline},
    {"workStatus", &EmployeeExt::workStatus},
};
} // namespace

QVariantMap EmployeeExt::toMap() const
{
    return kEmployeeExtKeys.toMap(*this);
}

void EmployeeExt::loadMap(const QVariantMap &map)
{
    kEmployeeExtKeys.load(map, *this);
}
