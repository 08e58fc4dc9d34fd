/*
 * Converts LatestNews to and from a map; one table serves both directions, so a key changed there
 * changes for reading and writing.
 */
#include "business/api/LatestNews.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<LatestNews> kLatestNewsKeys = {
    {"hasNewMsg", &LatestNews::hasNewMsg},
    {"now", &LatestNews::now},
    {"title", &LatestNews::title},
    {"author", &LatestNews::author},
};
} // namespace

QVariantMap LatestNews::toMap() const
{
    return kLatestNewsKeys.toMap(*this);
}

void LatestNews::loadMap(const QVariantMap &map)
{
    kLatestNewsKeys.load(map, *this);
}
