/*
 * Converts one chat member to and from a QVariantMap. toMap() and loadMap() both pass the object
 * to a single table of keys and member pointers, so a key is spelled once for the two directions.
 */
#include "business/api/records/ChatMemberInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The id keys end in Id, as in userId, whereas AreaInfo uses parentID; the case has to match
// exactly. A new member needs a row here before either method handles it.
const RecordKeys<ChatMemberInfo> kChatMemberInfoKeys = {
    {QStringLiteral("bindPhone"), &ChatMemberInfo::bindPhone},
    {QStringLiteral("buId"), &ChatMemberInfo::buId},
    {QStringLiteral("userId"), &ChatMemberInfo::userId},
    {QStringLiteral("organId"), &ChatMemberInfo::organId},
    {QStringLiteral("organName"), &ChatMemberInfo::organName},
    {QStringLiteral("organAbbr"), &ChatMemberInfo::organAbbr},
    {QStringLiteral("staffName"), &ChatMemberInfo::staffName},
    {QStringLiteral("nickName"), &ChatMemberInfo::nickName},
    {QStringLiteral("isMain"), &ChatMemberInfo::isMain},
    {QStringLiteral("mode"), &ChatMemberInfo::mode},
    {QStringLiteral("strictSelection"), &ChatMemberInfo::strictSelection},
    {QStringLiteral("isDomains"), &ChatMemberInfo::isDomains},
    {QStringLiteral("grpIds"), &ChatMemberInfo::grpIds},
    {QStringLiteral("index"), &ChatMemberInfo::index},
    {QStringLiteral("identity"), &ChatMemberInfo::identity},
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
