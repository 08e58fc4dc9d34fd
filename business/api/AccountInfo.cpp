/*
 * Maps an account record to and from a QVariantMap through one key table, which toMap() and
 * loadMap() share, so the two directions cannot drift apart.
 */
#include "business/api/AccountInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Each key is paired with a member pointer, so renaming a member breaks the build here, whereas a
// mistyped key compiles.
const RecordKeys<AccountInfo> kAccountInfoKeys = {
    {"id", &AccountInfo::id},
    {"organId", &AccountInfo::organId},
    {"organName", &AccountInfo::organName},
    {"atype", &AccountInfo::atype},
    {"ctype", &AccountInfo::ctype},
    {"accountInfo", &AccountInfo::accountInfo},
    {"accountNo", &AccountInfo::accountNo},
    {"createUid", &AccountInfo::createUid},
    {"createTime", &AccountInfo::createTime},
    {"updateUid", &AccountInfo::updateUid},
    {"updateTime", &AccountInfo::updateTime},
    {"type", &AccountInfo::type},
    {"accountName", &AccountInfo::accountName},
    {"createOrgId", &AccountInfo::createOrgId},
};
} // namespace

QVariantMap AccountInfo::toMap() const
{
    return kAccountInfoKeys.toMap(*this);
}

void AccountInfo::loadMap(const QVariantMap &map)
{
    kAccountInfoKeys.load(map, *this);
}
