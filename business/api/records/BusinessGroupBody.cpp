/*
 * Converts a list of groups to and from a QVariantMap that holds it under the plural key grpInfos.
 */
#include "business/api/records/BusinessGroupBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<BusinessGroupBody> kBusinessGroupBodyKeys = {
    {QStringLiteral("grpInfos"), &BusinessGroupBody::grpInfos},
};
} // namespace

QVariantMap BusinessGroupBody::toMap() const
{
    return kBusinessGroupBodyKeys.toMap(*this);
}

void BusinessGroupBody::loadMap(const QVariantMap &map)
{
    kBusinessGroupBodyKeys.load(map, *this);
}
