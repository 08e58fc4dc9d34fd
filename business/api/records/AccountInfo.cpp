/*
 * Converts an AccountInfo to and from a QVariantMap. One table holds the key names for both
 * directions, and the two methods add no checks or conversions of their own.
 */
#include "business/api/records/AccountInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "type", "atype" and "ctype" are three different keys, and type is an int while the other two are
// strings. Likewise "accountInfo" is a text field inside the record, not a nested AccountInfo.
const RecordKeys<AccountInfo> kAccountInfoKeys = {
    {QStringLiteral("id"), &AccountInfo::id},
    {QStringLiteral("organId"), &AccountInfo::organId},
    {QStringLiteral("organName"), &AccountInfo::organName},
    {QStringLiteral("atype"), &AccountInfo::atype},
    {QStringLiteral("ctype"), &AccountInfo::ctype},
    {QStringLiteral("accountInfo"), &AccountInfo::accountInfo},
    {QStringLiteral("accountNo"), &AccountInfo::accountNo},
    {QStringLiteral("createUid"), &AccountInfo::createUid},
    {QStringLiteral("createTime"), &AccountInfo::createTime},
    {QStringLiteral("updateUid"), &AccountInfo::updateUid},
    {QStringLiteral("updateTime"), &AccountInfo::updateTime},
    {QStringLiteral("type"), &AccountInfo::type},
    {QStringLiteral("accountName"), &AccountInfo::accountName},
    {QStringLiteral("createOrgId"), &AccountInfo::createOrgId},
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
