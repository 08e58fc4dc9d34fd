/*
 * Loads a category list from a QVariantMap; the opposite direction is refused with an exception.
 */
#include "business/api/records/GCategoryListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GCategoryListBody> kGCategoryListBodyKeys = {
    {QStringLiteral("gcategoryList"), &GCategoryListBody::gcategoryList},
};
} // namespace

QVariantMap GCategoryListBody::toMap() const
{
    // There is no return value, so this relies on the call never returning.
    RecordConvert::throwNotImplemented();
}

void GCategoryListBody::loadMap(const QVariantMap &map)
{
    kGCategoryListBodyKeys.load(map, *this);
}
