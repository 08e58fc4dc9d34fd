/*
 * Converts a session item by its key table and, after loading, splits ext into two parts.
 */
#include "business/api/records/SessionItem.h"

#include "business/api/records/RecordKeys_p.h"

#include <QStringList>

namespace {
// buid is loaded but left out of toMap().
const RecordKeys<SessionItem> kSessionItemKeys = {
    {QStringLiteral("logo"), &SessionItem::logo},
    {QStringLiteral("name"), &SessionItem::name},
    {QStringLiteral("abbr"), &SessionItem::abbr},
    {QStringLiteral("sessionKey"), &SessionItem::sessionKey},
    {QStringLiteral("ext"), &SessionItem::ext},
    {QStringLiteral("buid"), &SessionItem::buid, RecordKey::ReadOnly},
};
} // namespace

QVariantMap SessionItem::toMap() const
{
    return kSessionItemKeys.toMap(*this);
}

void SessionItem::loadMap(const QVariantMap &map)
{
    // Must come first, since the split below reads the newly loaded ext.
    kSessionItemKeys.load(map, *this);
    // A bare value without a comma is not a pair: the parts keep what they held.
    if (ext.contains(QLatin1Char(','))) {
        // Empty parts are dropped: ",a,b" gives "a" and "b", while "a," sets only extPart1.
        const QStringList parts = ext.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A lone "," leaves no parts at all, so at(0) would be out of range.
        if (parts.size() > 0)
            extPart1 = parts.at(0);
        if (parts.size() > 1)
            extPart2 = parts.at(1);
    }
}
