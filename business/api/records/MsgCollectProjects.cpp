/*
 * Converts the list wrapper to and from a map with the single key projects; the elements have
 * their own table in MsgCollectProject.cpp.
 */
#include "business/api/records/MsgCollectProjects.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<MsgCollectProjects> kMsgCollectProjectsKeys = {
    {QStringLiteral("projects"), &MsgCollectProjects::projects},
};
} // namespace

QVariantMap MsgCollectProjects::toMap() const
{
    return kMsgCollectProjectsKeys.toMap(*this);
}

void MsgCollectProjects::loadMap(const QVariantMap &map)
{
    kMsgCollectProjectsKeys.load(map, *this);
}
