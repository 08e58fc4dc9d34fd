/*
 * Converts one category entry of a group member to and from a QVariantMap through one key table.
 */
#include "business/api/BusiGroupMemberCategorys.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The p and c keys come in pairs of id and name, next to a separate categoryId and categoryName;
// take care not to cross them.
const RecordKeys<BusiGroupMemberCategorys> kBusiGroupMemberCategorysKeys = {
    {"categoryId", &BusiGroupMemberCategorys::categoryId},
    {"pId", &BusiGroupMemberCategorys::pId},
    {"pName", &BusiGroupMemberCategorys::pName},
    {"cId", &BusiGroupMemberCategorys::cId},
    {"cName", &BusiGroupMemberCategorys::cName},
    {"typeCode", &BusiGroupMemberCategorys::typeCode},
    {"categoryName", &BusiGroupMemberCategorys::categoryName},
    {"gmcId", &BusiGroupMemberCategorys::gmcId},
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
