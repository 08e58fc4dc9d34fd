/*
 * Converts an announcement record to and from a QVariantMap through one constant table that pairs
 * a map key with a member pointer. Both methods hand the object to that table, so reading and
 * writing share the same key spellings.
 */
#include "business/api/records/AnnouncementInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A member added to the struct stays out of both conversions until it gets a row here.
const RecordKeys<AnnouncementInfo> kAnnouncementInfoKeys = {
    {QStringLiteral("id"), &AnnouncementInfo::id},
    {QStringLiteral("title"), &AnnouncementInfo::title},
    {QStringLiteral("sort"), &AnnouncementInfo::sort},
    {QStringLiteral("isEffective"), &AnnouncementInfo::isEffective},
    {QStringLiteral("isDeleted"), &AnnouncementInfo::isDeleted},
    {QStringLiteral("startTime"), &AnnouncementInfo::startTime},
    {QStringLiteral("endTime"), &AnnouncementInfo::endTime},
    {QStringLiteral("createUID"), &AnnouncementInfo::createUID},
    {QStringLiteral("createTime"), &AnnouncementInfo::createTime},
    {QStringLiteral("updateUID"), &AnnouncementInfo::updateUID},
    {QStringLiteral("updateTime"), &AnnouncementInfo::updateTime},
    {QStringLiteral("content"), &AnnouncementInfo::content},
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
