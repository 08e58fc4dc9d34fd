/*
 * Converts a VerificationCodes to and from a map with two keys, using one table for both
 * directions.
 */
#include "business/api/records/VerificationCodes.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Both members are strings, so swapped rows would compile unnoticed.
const RecordKeys<VerificationCodes> kVerificationCodesKeys = {
    {QStringLiteral("vcode"), &VerificationCodes::vcode},
    {QStringLiteral("verId"), &VerificationCodes::verId},
};
} // namespace

QVariantMap VerificationCodes::toMap() const
{
    return kVerificationCodesKeys.toMap(*this);
}

void VerificationCodes::loadMap(const QVariantMap &map)
{
    kVerificationCodesKeys.load(map, *this);
}
