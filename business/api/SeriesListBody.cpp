/*
 * Reads the seriesList member out of a map; asking for a map back throws.
 */
#include "business/api/SeriesListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SeriesListBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void SeriesListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(seriesList, map.value(QStringLiteral("seriesList")));
}
