/*
 * Wraps one AppVersionInfo under the key appVersion, converting in both directions through the
 * same one-row table.
 */
#include "business/api/records/AppVersionBody.h"

#include "business/api/records/RecordKeys_p.h"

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
