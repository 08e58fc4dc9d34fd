/*
 * Converts a SessionItem to and from a map, and on loading also splits ext at its commas into two
 * parts.
 */
#include "business/api/SessionItem.h"

#include "business/api/RecordConvert_p.h"

#include <QStringList>

QVariantMap SessionItem::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("logo"), logo);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("abbr"), abbr);
    map.insert(QStringLiteral("sessionKey"), sessionKey);
    map.insert(QStringLiteral("ext"), ext);
    return map;
}

void SessionItem::loadMap(const QVariantMap &map)
{
    logo = map.value(QStringLiteral("logo")).toString();
    name = map.value(QStringLiteral("name")).toString();
    abbr = map.value(QStringLiteral("abbr")).toString();
    sessionKey = map.value(QStringLiteral("sessionKey")).toString();
    ext = map.value(QStringLiteral("ext")).toString();
    // Read only: toMap() writes no "buid" entry.
    buid = map.value(QStringLiteral("buid")).toString();
    // A bare value without a comma is not a pair: the parts keep what they held.
    if (ext.contains(QLatin1Char(','))) {
        // Empty pieces are dropped: "a,b" gives a and b, while ",b" puts b in extPart1 and leaves
        // extPart2 as it was.
        const QStringList parts = ext.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() > 0)
            extPart1 = parts.at(0);
        // A third piece, as in "a,b,c", is ignored.
        if (parts.size() > 1)
            extPart2 = parts.at(1);
    }
}
