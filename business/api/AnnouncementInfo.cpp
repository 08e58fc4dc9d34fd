/*
 * Maps one announcement record to and from a QVariantMap, with a single key table serving both
 * directions.
 */
#include "business/api/AnnouncementInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// QVariantMap keys are case-sensitive: this record uses createUID and updateUID where AccountInfo
// has createUid and updateUid, so entries cannot be copied between the two tables unchecked.
const RecordKeys<AnnouncementInfo> kAnnouncementInfoKeys = {
    {"id", &AnnouncementInfo::id},
    {"title", &AnnouncementInfo::title},
    {"sort", &AnnouncementInfo::sort},
    {"isEffective", &AnnouncementInfo::isEffective},
    {"isDeleted", &AnnouncementInfo::isDeleted},
    {"startTime", &AnnouncementInfo::startTime},
    {"endTime", &AnnouncementInfo::endTime},
    {"createUID", &AnnouncementInfo::createUID},
    {"createTime", &AnnouncementInfo::createTime},
    {"updateUID", &AnnouncementInfo::updateUID},
    {"updateTime", &AnnouncementInfo::updateTime},
    {"content", &AnnouncementInfo::content},
};
} // namespace

QVariantMap AnnouncementInfo::toMap() const
{
    return kAnnouncementInfoKeys.toMap(*this);
}

void AnnouncementInfo::loadMap(const QVariantMap &map)
{
    kAnnouncementInfoKeys.load(map, *this);
}
