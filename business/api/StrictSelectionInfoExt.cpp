/*
 * Converts a StrictSelectionInfoExt to and from a QVariantMap through one table of four keys.
 */
#include "business/api/StrictSelectionInfoExt.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Renaming a string here changes the map in both directions; renaming a member only needs its
// pointer updated.
const RecordKeys<StrictSelectionInfoExt> kStrictSelectionInfoExtKeys = {
    {"organName", &StrictSelectionInfoExt::organName},
    {"strictSelection", &StrictSelectionInfoExt::strictSelection},
    {"baseDeposit", &StrictSelectionInfoExt::baseDeposit},
    {"scope", &StrictSelectionInfoExt::scope},
};
} // namespace

QVariantMap StrictSelectionInfoExt::toMap() const
{
    return kStrictSelectionInfoExtKeys.toMap(*this);
}

void StrictSelectionInfoExt::loadMap(const QVariantMap &map)
{
    kStrictSelectionInfoExtKeys.load(map, *this);
}
