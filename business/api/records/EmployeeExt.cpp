/*
 * Converts one employee record, including its online and work status, to and from a QVariantMap by
 * way of a single key table.
 */
#include "business/api/records/EmployeeExt.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// userId is a number while buId and jid are texts, and all three are carried separately. The same
// holds for position and positionName: changing one does not update the other.
const RecordKeys<EmployeeExt> kEmployeeExtKeys = {
    {QStringLiteral("id"), &EmployeeExt::id},
    {QStringLiteral("organId"), &EmployeeExt::organId},
    {QStringLiteral("userId"), &EmployeeExt::userId},
    {QStringLiteral("bindPhone"), &EmployeeExt::bindPhone},
    {QStringLiteral("nickName"), &EmployeeExt::nickName},
    {QStringLiteral("position"), &EmployeeExt::position},
    {QStringLiteral("staffName"), &EmployeeExt::staffName},
    {QStringLiteral("isMain"), &EmployeeExt::isMain},
    {QStringLiteral("buId"), &EmployeeExt::buId},
    {QStringLiteral("jid"), &EmployeeExt::jid},
    {QStringLiteral("positionName"), &EmployeeExt::positionName},
    {QStringLiteral("sdesc"), &EmployeeExt::sdesc},
    {QStringLiteral("isOnline"), &EmployeeExt::isOnline},
    {QStringLiteral("workStatus"), &EmployeeExt::workStatus},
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
