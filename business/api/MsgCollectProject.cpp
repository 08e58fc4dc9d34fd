/*
 * Converts MsgCollectProject to and from a map through one table.
 */
#include "business/api/MsgCollectProject.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Both createTime and updateTime are copied like the other rows; neither toMap nor loadMap sets a
// time itself, so the caller supplies them.
const RecordKeys<MsgCollectProject> kMsgCollectProjectKeys = {
    {"id", &MsgCollectProject::id},
    {"organID", &MsgCollectProject::organID},
    {"remarks", &MsgCollectProject::remarks},
    {"projectNo", &MsgCollectProject::projectNo},
    {"createUID", &MsgCollectProject::createUID},
    {"createTime", &MsgCollectProject::createTime},
    {"updateTime", &MsgCollectProject::updateTime},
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
