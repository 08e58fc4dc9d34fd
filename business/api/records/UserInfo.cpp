/*
 * Converts a user's account, contact and status data to and from a QVariantMap. One table lists
 * every field, and toMap() and loadMap() both hand the work to it, so a field without a row would
 * be left out in both directions.
 */
#include "business/api/records/UserInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Key strings keep their exact upper and lower case, which is not uniform across the records: this
// table has "organID" and "buID", while StoreManage reads "organId". Copying a row from another
// record therefore needs a check of the key as well as of the member.
const RecordKeys<UserInfo> kUserInfoKeys = {
    {QStringLiteral("id"), &UserInfo::id},
    {QStringLiteral("userName"), &UserInfo::userName},
    {QStringLiteral("passWord"), &UserInfo::passWord},
    {QStringLiteral("bindPhone"), &UserInfo::bindPhone},
    {QStringLiteral("organID"), &UserInfo::organID},
    {QStringLiteral("avatar"), &UserInfo::avatar},
    {QStringLiteral("isMain"), &UserInfo::isMain},
    {QStringLiteral("status"), &UserInfo::status},
    {QStringLiteral("isDelete"), &UserInfo::isDelete},
    {QStringLiteral("staffName"), &UserInfo::staffName},
    {QStringLiteral("birthday"), &UserInfo::birthday},
    {QStringLiteral("gender"), &UserInfo::gender},
    {QStringLiteral("remarks"), &UserInfo::remarks},
    {QStringLiteral("qq"), &UserInfo::qq},
    {QStringLiteral("email"), &UserInfo::email},
    {QStringLiteral("weChat"), &UserInfo::weChat},
    {QStringLiteral("bnsNo"), &UserInfo::bnsNo},
    {QStringLiteral("jid"), &UserInfo::jid},
    {QStringLiteral("organName"), &UserInfo::organName},
    {QStringLiteral("telephone"), &UserInfo::telephone},
    {QStringLiteral("nickName"), &UserInfo::nickName},
    {QStringLiteral("buID"), &UserInfo::buID},
    {QStringLiteral("isStaticNode"), &UserInfo::isStaticNode},
    {QStringLiteral("invitationCode"), &UserInfo::invitationCode},
    {QStringLiteral("workStatus"), &UserInfo::workStatus},
    {QStringLiteral("invitationInfo"), &UserInfo::invitationInfo},
    {QStringLiteral("simple"), &UserInfo::simple},
    {QStringLiteral("pinYin"), &UserInfo::pinYin},
    {QStringLiteral("loginTime"), &UserInfo::loginTime},
    {QStringLiteral("pcOnline"), &UserInfo::pcOnline},
};
} // namespace

QVariantMap UserInfo::toMap() const
{
    return kUserInfoKeys.toMap(*this);
}

void UserInfo::loadMap(const QVariantMap &map)
{
    kUserInfoKeys.load(map, *this);
}
