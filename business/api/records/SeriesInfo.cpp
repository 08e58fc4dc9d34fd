/*
 * Converts one series entry to and from a map by its key table.
 */
#include "business/api/records/SeriesInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Lookup is case-sensitive, so "makeID" and "seriesid" must keep their differing capitals;
// "seriesID" would not be found.
const RecordKeys<SeriesInfo> kSeriesInfoKeys = {
    {QStringLiteral("ename"), &SeriesInfo::ename},
    {QStringLiteral("makeID"), &SeriesInfo::makeID},
    {QStringLiteral("name"), &SeriesInfo::name},
    {QStringLiteral("seriesid"), &SeriesInfo::seriesid},
    {QStringLiteral("sort"), &SeriesInfo::sort},
};
} // namespace

QVariantMap SeriesInfo::toMap() const
{
    return kSeriesInfoKeys.toMap(*this);
}

void SeriesInfo::loadMap(const QVariantMap &map)
{
    kSeriesInfoKeys.load(map, *this);
}
