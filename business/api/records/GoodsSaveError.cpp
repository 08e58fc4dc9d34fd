/*
 * Converts GoodsSaveError, two texts and a list of error codes, to and from a QVariantMap. Both
 * directions share one table, so the keys always agree.
 */
#include "business/api/records/GoodsSaveError.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GoodsSaveError> kGoodsSaveErrorKeys = {
    {QStringLiteral("errInfo"), &GoodsSaveError::errInfo},
    {QStringLiteral("errStr"), &GoodsSaveError::errStr},
    {QStringLiteral("errList"), &GoodsSaveError::errList},
};
} // namespace

QVariantMap GoodsSaveError::toMap() const
{
    return kGoodsSaveErrorKeys.toMap(*this);
}

void GoodsSaveError::loadMap(const QVariantMap &map)
{
    kGoodsSaveErrorKeys.load(map, *this);
}
