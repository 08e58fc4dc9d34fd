/*
 * Converts a SeriesInfo to and from a QVariantMap through one shared table, where "ename" and
 * "name" are distinct keys with distinct members.
 */
#include "business/api/SeriesInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<SeriesInfo> kSeriesInfoKeys = {
    {"ename", &SeriesInfo::ename},
    {"makeID", &SeriesInfo::makeID},
    {"name", &SeriesInfo::name},
    {"seriesid", &SeriesInfo::seriesid},
    {"sort", &SeriesInfo::sort},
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
