/*
 * Moves a GoodsSaveError into and out of a QVariantMap; toMap and loadMap read the same table, so
 * a key is spelled once.
 */
#include "business/api/GoodsSaveError.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<GoodsSaveError> kGoodsSaveErrorKeys = {
    {"errInfo", &GoodsSaveError::errInfo},
    {"errStr", &GoodsSaveError::errStr},
    {"errList", &GoodsSaveError::errList},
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
