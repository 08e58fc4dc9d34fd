/*
 * Converts a list of areas to and from a QVariantMap that holds it under the single key areaList.
 */
#include "business/api/records/AreaBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<AreaBody> kAreaBodyKeys = {
    {QStringLiteral("areaList"), &AreaBody::areaList},
};
} // namespace

QVariantMap AreaBody::toMap() const
{
    return kAreaBodyKeys.toMap(*this);
}

void AreaBody::loadMap(const QVariantMap &map)
{
    kAreaBodyKeys.load(map, *this);
}
