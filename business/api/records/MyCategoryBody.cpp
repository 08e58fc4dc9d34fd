/*
 * Reads and writes a category list under the one key gcategoryList, through a table shared by both
 * methods.
 */
#include "business/api/records/MyCategoryBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<MyCategoryBody> kMyCategoryBodyKeys = {
    {QStringLiteral("gcategoryList"), &MyCategoryBody::gcategoryList},
};
} // namespace

QVariantMap MyCategoryBody::toMap() const
{
    return kMyCategoryBodyKeys.toMap(*this);
}

void MyCategoryBody::loadMap(const QVariantMap &map)
{
    kMyCategoryBodyKeys.load(map, *this);
}
