/*
 * Converts the full detail of one group to and from a QVariantMap, with nested records and a plain
 * int going through the same key table.
 */
#include "business/api/records/BusinessGroupDetailBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// grpInfo is singular and holds one record; BusinessGroupBody uses grpInfos for a list.
const RecordKeys<BusinessGroupDetailBody> kBusinessGroupDetailBodyKeys = {
    {QStringLiteral("grpInfo"), &BusinessGroupDetailBody::grpInfo},
    {QStringLiteral("observers"), &BusinessGroupDetailBody::observers},
    {QStringLiteral("grpSellerMode"), &BusinessGroupDetailBody::grpSellerMode},
    {QStringLiteral("grpSetting"), &BusinessGroupDetailBody::grpSetting},
    {QStringLiteral("showRec"), &BusinessGroupDetailBody::showRec},
};
} // namespace

QVariantMap BusinessGroupDetailBody::toMap() const
{
    return kBusinessGroupDetailBodyKeys.toMap(*this);
}

void BusinessGroupDetailBody::loadMap(const QVariantMap &map)
{
    kBusinessGroupDetailBodyKeys.load(map, *this);
}
