/*
 * Converts a VerificationCodes to and from a map with two text entries.
 */
#include "business/api/VerificationCodes.h"

#include "business/api/RecordConvert_p.h"

QVariantMap VerificationCodes::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("vcode"), vcode);
    map.insert(QStringLiteral("verId"), verId);
    return map;
}

void VerificationCodes::loadMap(const QVariantMap &map)
{
    // A missing key clears the member to an empty string.
    vcode = map.value(QStringLiteral("vcode")).toString();
    verId = map.value(QStringLiteral("verId")).toString();
}
