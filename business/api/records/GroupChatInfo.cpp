/*
 * Converts GroupChatInfo to and from a QVariantMap, with one table shared by both methods.
 */
#include "business/api/records/GroupChatInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "info" is a field of the chat record here, while GroupChat uses the same key for the whole
// record. Within a GroupChat map the two sit at different levels, so do not confuse them.
const RecordKeys<GroupChatInfo> kGroupChatInfoKeys = {
    {QStringLiteral("grpAbbr"), &GroupChatInfo::grpAbbr},
    {QStringLiteral("roomId"), &GroupChatInfo::roomId},
    {QStringLiteral("type"), &GroupChatInfo::type},
    {QStringLiteral("domains"), &GroupChatInfo::domains},
    {QStringLiteral("title"), &GroupChatInfo::title},
    {QStringLiteral("info"), &GroupChatInfo::info},
    {QStringLiteral("createBuId"), &GroupChatInfo::createBuId},
    {QStringLiteral("createTime"), &GroupChatInfo::createTime},
    {QStringLiteral("isClose"), &GroupChatInfo::isClose},
    {QStringLiteral("grpId"), &GroupChatInfo::grpId},
};
} // namespace

QVariantMap GroupChatInfo::toMap() const
{
    return kGroupChatInfoKeys.toMap(*this);
}

void GroupChatInfo::loadMap(const QVariantMap &map)
{
    kGroupChatInfoKeys.load(map, *this);
}
