/*
 * Carries a project's identifiers, remarks and times between the struct and a QVariantMap, using
 * one constant table for both ways.
 */
#include "business/api/records/MsgCollectProject.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Keys are case-sensitive: organID and createUID end in capitals while id does not, and a lookup
// with other casing misses.
const RecordKeys<MsgCollectProject> kMsgCollectProjectKeys = {
    {QStringLiteral("id"), &MsgCollectProject::id},
    {QStringLiteral("organID"), &MsgCollectProject::organID},
    {QStringLiteral("remarks"), &MsgCollectProject::remarks},
    {QStringLiteral("projectNo"), &MsgCollectProject::projectNo},
    {QStringLiteral("createUID"), &MsgCollectProject::createUID},
    {QStringLiteral("createTime"), &MsgCollectProject::createTime},
    {QStringLiteral("updateTime"), &MsgCollectProject::updateTime},
};
} // namespace

QVariantMap MsgCollectProject::toMap() const
{
    return kMsgCollectProjectKeys.toMap(*this);
}

void MsgCollectProject::loadMap(const QVariantMap &map)
{
    kMsgCollectProjectKeys.load(map, *this);
}
