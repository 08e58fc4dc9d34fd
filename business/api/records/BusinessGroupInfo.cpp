/*
 * Converts one group record to and from a QVariantMap. A single table pairs each key with a
 * member, and both methods pass the object through it, so the two directions use the same names.
 * loadMap() writes into the existing object instead of returning a new one.
 */
#include "business/api/records/BusinessGroupInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The compiler checks the member pointers but not the key strings: a mistyped member fails to
// build, while a mistyped key builds and changes the map layout. The table is a namespace-scope
// object, so it may not be built yet while another source file's static objects are being
// constructed.
const RecordKeys<BusinessGroupInfo> kBusinessGroupInfoKeys = {
    {QStringLiteral("organName"), &BusinessGroupInfo::organName},
    {QStringLiteral("resultType"), &BusinessGroupInfo::resultType},
    {QStringLiteral("applyType"), &BusinessGroupInfo::applyType},
    {QStringLiteral("defendNum"), &BusinessGroupInfo::defendNum},
    {QStringLiteral("isUnp"), &BusinessGroupInfo::isUnp},
    {QStringLiteral("send"), &BusinessGroupInfo::send},
    {QStringLiteral("isQpc"), &BusinessGroupInfo::isQpc},
    {QStringLiteral("isSp"), &BusinessGroupInfo::isSp},
    {QStringLiteral("id"), &BusinessGroupInfo::id},
    {QStringLiteral("organId"), &BusinessGroupInfo::organId},
    {QStringLiteral("pinYin"), &BusinessGroupInfo::pinYin},
    {QStringLiteral("logo"), &BusinessGroupInfo::logo},
    {QStringLiteral("grpCode"), &BusinessGroupInfo::grpCode},
    {QStringLiteral("grpName"), &BusinessGroupInfo::grpName},
    {QStringLiteral("grpAbbr"), &BusinessGroupInfo::grpAbbr},
    {QStringLiteral("telephone"), &BusinessGroupInfo::telephone},
    {QStringLiteral("type"), &BusinessGroupInfo::type},
    {QStringLiteral("status"), &BusinessGroupInfo::status},
    {QStringLiteral("isTest"), &BusinessGroupInfo::isTest},
    {QStringLiteral("createTime"), &BusinessGroupInfo::createTime},
    {QStringLiteral("updateTime"), &BusinessGroupInfo::updateTime},
    {QStringLiteral("introduction"), &BusinessGroupInfo::introduction},
    {QStringLiteral("indId"), &BusinessGroupInfo::indId},
};
} // namespace

QVariantMap BusinessGroupInfo::toMap() const
{
    return kBusinessGroupInfoKeys.toMap(*this);
}

void BusinessGroupInfo::loadMap(const QVariantMap &map)
{
    kBusinessGroupInfoKeys.load(map, *this);
}
