/*
 * Converts a list of brands to and from a QVariantMap that holds it under the single key
 * brandsList.
 */
#include "business/api/records/BrandsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<BrandsBody> kBrandsBodyKeys = {
    {QStringLiteral("brandsList"), &BrandsBody::brandsList},
};
} // namespace

QVariantMap BrandsBody::toMap() const
{
    return kBrandsBodyKeys.toMap(*this);
}

void BrandsBody::loadMap(const QVariantMap &map)
{
    kBrandsBodyKeys.load(map, *this);
}
