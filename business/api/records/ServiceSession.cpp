/*
 * Converts one service session to and from a map by its key table.
 */
#include "business/api/records/ServiceSession.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The ids differ in type: roomId and buID are texts, while id, organId, userId and grpID are
// numbers, for which non-numeric text reads as 0.
const RecordKeys<ServiceSession> kServiceSessionKeys = {
    {QStringLiteral("nickName"), &ServiceSession::nickName},
    {QStringLiteral("organAbbr"), &ServiceSession::organAbbr},
    {QStringLiteral("grpName"), &ServiceSession::grpName},
    {QStringLiteral("id"), &ServiceSession::id},
    {QStringLiteral("roomId"), &ServiceSession::roomId},
    {QStringLiteral("organId"), &ServiceSession::organId},
    {QStringLiteral("userId"), &ServiceSession::userId},
    {QStringLiteral("csUId"), &ServiceSession::csUId},
    {QStringLiteral("lastCsUId"), &ServiceSession::lastCsUId},
    {QStringLiteral("userLastMsgTime"), &ServiceSession::userLastMsgTime},
    {QStringLiteral("csLastMsgTime"), &ServiceSession::csLastMsgTime},
    {QStringLiteral("isSelf"), &ServiceSession::isSelf},
    {QStringLiteral("grpID"), &ServiceSession::grpID},
    {QStringLiteral("buID"), &ServiceSession::buID},
};
} // namespace

QVariantMap ServiceSession::toMap() const
{
    return kServiceSessionKeys.toMap(*this);
}

void ServiceSession::loadMap(const QVariantMap &map)
{
    // isSelf is an int, so a boolean true in the map loads as 1, and toMap() then writes the
    // number 1 rather than a boolean.
    kServiceSessionKeys.load(map, *this);
}
