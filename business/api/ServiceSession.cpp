/*
 * Converts a ServiceSession to and from a QVariantMap, both ways through one table.
 */
#include "business/api/ServiceSession.h"

#include "business/api/RecordKeys_p.h"

namespace {
// QVariantMap keys are case-sensitive, and the spelling varies from row to row: "organId" and
// "userId" end in Id, "grpID" and "buID" in ID. Copy the exact form when building a map by hand.
const RecordKeys<ServiceSession> kServiceSessionKeys = {
    {"nickName", &ServiceSession::nickName},
    {"organAbbr", &ServiceSession::organAbbr},
    {"grpName", &ServiceSession::grpName},
    {"id", &ServiceSession::id},
    {"roomId", &ServiceSession::roomId},
    {"organId", &ServiceSession::organId},
    {"userId", &ServiceSession::userId},
    {"csUId", &ServiceSession::csUId},
    {"lastCsUId", &ServiceSession::lastCsUId},
    {"userLastMsgTime", &ServiceSession::userLastMsgTime},
    {"csLastMsgTime", &ServiceSession::csLastMsgTime},
    {"isSelf", &ServiceSession::isSelf},
    {"grpID", &ServiceSession::grpID},
    {"buID", &ServiceSession::buID},
};
} // namespace

QVariantMap ServiceSession::toMap() const
{
    return kServiceSessionKeys.toMap(*this);
}

void ServiceSession::loadMap(const QVariantMap &map)
{
    kServiceSessionKeys.load(map, *this);
}
