/*
 * Converts GroupChatInfo to and from a map, with toMap and loadMap handing the whole job to one
 * table.
 */
#include "business/api/GroupChatInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// QVariantMap keys are case-sensitive, so isClose and isclose would be two different entries; keep
// the spelling exact.
const RecordKeys<GroupChatInfo> kGroupChatInfoKeys = {
    {"grpAbbr", &GroupChatInfo::grpAbbr},
    {"roomId", &GroupChatInfo::roomId},
    {"type", &GroupChatInfo::type},
    {"domains", &GroupChatInfo::domains},
    {"title", &GroupChatInfo::title},
    {"info", &GroupChatInfo::info},
    {"createBuId", &GroupChatInfo::createBuId},
    {"createTime", &GroupChatInfo::createTime},
    {"isClose", &GroupChatInfo::isClose},
    {"grpId", &GroupChatInfo::grpId},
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
