/*
 * Converts a service reply body to and from a map by its key table.
 */
#include "business/api/records/ServiceRespBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// userId is a number and userJId a text under a key differing by one letter, so mixing them up
// would still compile.
const RecordKeys<ServiceRespBody> kServiceRespBodyKeys = {
    {QStringLiteral("userId"), &ServiceRespBody::userId},
    {QStringLiteral("userJId"), &ServiceRespBody::userJId},
    {QStringLiteral("prompt"), &ServiceRespBody::prompt},
    {QStringLiteral("serverTime"), &ServiceRespBody::serverTime},
};
} // namespace

QVariantMap ServiceRespBody::toMap() const
{
    return kServiceRespBodyKeys.toMap(*this);
}

void ServiceRespBody::loadMap(const QVariantMap &map)
{
    kServiceRespBodyKeys.load(map, *this);
}
