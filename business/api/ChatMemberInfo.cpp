/*
 * Turns the record into a QVariantMap and back, with the field-to-key pairs held in one table that
 * both methods pass the object to.
 */
#include "business/api/ChatMemberInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Map keys are case-sensitive. This table uses buId, as EmployeeExt does, whereas FUser uses buID,
// so a map built for one does not supply that field to the other.
const RecordKeys<ChatMemberInfo> kChatMemberInfoKeys = {
    {"bindPhone", &ChatMemberInfo::bindPhone},
    {"buId", &ChatMemberInfo::buId},
    {"userId", &ChatMemberInfo::userId},
    {"organId", &ChatMemberInfo::organId},
    {"organName", &ChatMemberInfo::organName},
    {"organAbbr", &ChatMemberInfo::organAbbr},
    {"staffName", &ChatMemberInfo::staffName},
    {"nickName", &ChatMemberInfo::nickName},
    {"isMain", &ChatMemberInfo::isMain},
    {"mode", &ChatMemberInfo::mode},
    {"strictSelection", &ChatMemberInfo::strictSelection},
    {"isDomains", &ChatMemberInfo::isDomains},
    {"grpIds", &ChatMemberInfo::grpIds},
    {"index", &ChatMemberInfo::index},
    {"identity", &ChatMemberInfo::identity},
};
} // namespace

QVariantMap ChatMemberInfo::toMap() const
{
    return kChatMemberInfoKeys.toMap(*this);
}

void ChatMemberInfo::loadMap(const QVariantMap &map)
{
    kChatMemberInfoKeys.load(map, *this);
}
