/*
 * Converts a UserInfo to and from a QVariantMap through one key table. ServiceOrganInfo nests this
 * record under its "user" key, so a changed row here also changes the inner map there.
 */
#include "business/api/UserInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Keys are matched by exact case: "organID", "buID" and "passWord" would not be found as
// "organId", "buId" or "password". passWord has a row like the others, so toMap() includes it
// whenever a user is written.
const RecordKeys<UserInfo> kUserInfoKeys = {
    {"id", &UserInfo::id},
    {"userName", &UserInfo::userName},
    {"passWord", &UserInfo::passWord},
    {"bindPhone", &UserInfo::bindPhone},
    {"organID", &UserInfo::organID},
    {"avatar", &UserInfo::avatar},
    {"isMain", &UserInfo::isMain},
    {"status", &UserInfo::status},
    {"isDelete", &UserInfo::isDelete},
    {"staffName", &UserInfo::staffName},
    {"birthday", &UserInfo::birthday},
    {"gender", &UserInfo::gender},
    {"remarks", &UserInfo::remarks},
    {"qq", &UserInfo::qq},
    {"email", &UserInfo::email},
    {"weChat", &UserInfo::weChat},
    {"bnsNo", &UserInfo::bnsNo},
    {"jid", &UserInfo::jid},
    {"organName", &UserInfo::organName},
    {"telephone", &UserInfo::telephone},
    {"nickName", &UserInfo::nickName},
    {"buID", &UserInfo::buID},
    {"isStaticNode", &UserInfo::isStaticNode},
    {"invitationCode", &UserInfo::invitationCode},
    {"workStatus", &UserInfo::workStatus},
    {"invitationInfo", &UserInfo::invitationInfo},
    {"simple", &UserInfo::simple},
    {"pinYin", &UserInfo::pinYin},
    {"loginTime", &UserInfo::loginTime},
    {"pcOnline", &UserInfo::pcOnline},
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
