/*
 * Converts a LatestNews to and from a QVariantMap; toMap() and loadMap() share one key table, so a
 * field needs a single row to work both ways.
 */
#include "business/api/records/LatestNews.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<LatestNews> kLatestNewsKeys = {
    {QStringLiteral("hasNewMsg"), &LatestNews::hasNewMsg},
    {QStringLiteral("now"), &LatestNews::now},
    {QStringLiteral("title"), &LatestNews::title},
    {QStringLiteral("author"), &LatestNews::author},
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
