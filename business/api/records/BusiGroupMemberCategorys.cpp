/*
 * Converts one member category to and from a QVariantMap, with a single key table serving both
 * directions.
 */
#include "business/api/records/BusiGroupMemberCategorys.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// categoryId, pId, cId and gmcId are four separate ids of the same int type. Swapping two of these
// member pointers would still compile, and the values would then land in the wrong fields without
// an error.
const RecordKeys<BusiGroupMemberCategorys> kBusiGroupMemberCategorysKeys = {
    {QStringLiteral("categoryId"), &BusiGroupMemberCategorys::categoryId},
    {QStringLiteral("pId"), &BusiGroupMemberCategorys::pId},
    {QStringLiteral("pName"), &BusiGroupMemberCategorys::pName},
    {QStringLiteral("cId"), &BusiGroupMemberCategorys::cId},
    {QStringLiteral("cName"), &BusiGroupMemberCategorys::cName},
    {QStringLiteral("typeCode"), &BusiGroupMemberCategorys::typeCode},
    {QStringLiteral("categoryName"), &BusiGroupMemberCategorys::categoryName},
    {QStringLiteral("gmcId"), &BusiGroupMemberCategorys::gmcId},
};
} // namespace

QVariantMap BusiGroupMemberCategorys::toMap() const
{
    return kBusiGroupMemberCategorysKeys.toMap(*this);
}

void BusiGroupMemberCategorys::loadMap(const QVariantMap &map)
{
    kBusiGroupMemberCategorysKeys.load(map, *this);
}
