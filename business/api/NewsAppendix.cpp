/*
 * Moves one file attachment record to and from a QVariantMap, with a single table serving both
 * directions.
 */
#include "business/api/NewsAppendix.h"

#include "business/api/RecordKeys_p.h"

namespace {
// id and aid are separate entries, so neither stands in for the other.
const RecordKeys<NewsAppendix> kNewsAppendixKeys = {
    {"id", &NewsAppendix::id},
    {"aid", &NewsAppendix::aid},
    {"fileName", &NewsAppendix::fileName},
    {"fileUrl", &NewsAppendix::fileUrl},
    {"fileSize", &NewsAppendix::fileSize},
    {"fileType", &NewsAppendix::fileType},
};
} // namespace

QVariantMap NewsAppendix::toMap() const
{
    return kNewsAppendixKeys.toMap(*this);
}

void NewsAppendix::loadMap(const QVariantMap &map)
{
    kNewsAppendixKeys.load(map, *this);
}
