/*
 * Converts a list of industry entries to and from a QVariantMap that holds it under the key
 * industryList.
 */
#include "business/api/records/CategoryBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<CategoryBody> kCategoryBodyKeys = {
    {QStringLiteral("industryList"), &CategoryBody::industryList},
};
} // namespace

QVariantMap CategoryBody::toMap() const
{
    return kCategoryBodyKeys.toMap(*this);
}

void CategoryBody::loadMap(const QVariantMap &map)
{
    kCategoryBodyKeys.load(map, *this);
}
