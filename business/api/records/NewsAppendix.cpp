/*
 * Converts an attached file's description to and from a map. The record gives the file's name,
 * URL, size and type, while its contents are not part of it.
 */
#include "business/api/records/NewsAppendix.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<NewsAppendix> kNewsAppendixKeys = {
    {QStringLiteral("id"), &NewsAppendix::id},
    {QStringLiteral("aid"), &NewsAppendix::aid},
    {QStringLiteral("fileName"), &NewsAppendix::fileName},
    {QStringLiteral("fileUrl"), &NewsAppendix::fileUrl},
    {QStringLiteral("fileSize"), &NewsAppendix::fileSize},
    {QStringLiteral("fileType"), &NewsAppendix::fileType},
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
