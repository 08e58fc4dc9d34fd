/*
 * Converts a list of pictures to and from a QVariantMap that holds it under the single key
 * kxdFrontPicList.
 */
#include "business/api/records/CarPicBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<CarPicBody> kCarPicBodyKeys = {
    {QStringLiteral("kxdFrontPicList"), &CarPicBody::kxdFrontPicList},
};
} // namespace

QVariantMap CarPicBody::toMap() const
{
    return kCarPicBodyKeys.toMap(*this);
}

void CarPicBody::loadMap(const QVariantMap &map)
{
    kCarPicBodyKeys.load(map, *this);
}
