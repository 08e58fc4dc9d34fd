/*
 * Fills a list of series from a reply's "seriesList"; writing throws.
 */
#include "business/api/records/SeriesListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<SeriesListBody> kSeriesListBodyKeys = {
    {QStringLiteral("seriesList"), &SeriesListBody::seriesList},
};
} // namespace

QVariantMap SeriesListBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void SeriesListBody::loadMap(const QVariantMap &map)
{
    // If the key is missing, seriesList keeps the elements it had.
    kSeriesListBodyKeys.load(map, *this);
}
