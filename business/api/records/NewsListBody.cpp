/*
 * Converts a list of news entries under the single key organActivitys, whose spelling has to match
 * the map exactly.
 */
#include "business/api/records/NewsListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<NewsListBody> kNewsListBodyKeys = {
    {QStringLiteral("organActivitys"), &NewsListBody::organActivitys},
};
} // namespace

QVariantMap NewsListBody::toMap() const
{
    return kNewsListBodyKeys.toMap(*this);
}

void NewsListBody::loadMap(const QVariantMap &map)
{
    kNewsListBodyKeys.load(map, *this);
}
