/*
 * Converts a record with the single key appVersion to and from a QVariantMap, using one table for
 * both directions.
 */
#include "business/api/AppVersionBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<AppVersionBody> kAppVersionBodyKeys = {
    {QStringLiteral("appVersion"), &AppVersionBody::appVersion},
};
} // namespace

QVariantMap AppVersionBody::toMap() const
{
    return kAppVersionBodyKeys.toMap(*this);
}

void AppVersionBody::loadMap(const QVariantMap &map)
{
    kAppVersionBodyKeys.load(map, *this);
}
