/*
 * Converts a StrictSelectionInfoExt to and from a QVariantMap through a single key table.
 */
#include "business/api/records/StrictSelectionInfoExt.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// These keys are looked up inside the nested map that StrictSelectionInfo holds, so "organName"
// here does not clash with a key of the same name elsewhere.
const RecordKeys<StrictSelectionInfoExt> kStrictSelectionInfoExtKeys = {
    {QStringLiteral("organName"), &StrictSelectionInfoExt::organName},
    {QStringLiteral("strictSelection"), &StrictSelectionInfoExt::strictSelection},
    {QStringLiteral("baseDeposit"), &StrictSelectionInfoExt::baseDeposit},
    {QStringLiteral("scope"), &StrictSelectionInfoExt::scope},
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
