/*
 * Converts an id and its count to and from a QVariantMap, with one table for both directions so
 * that the keys stay matched.
 */
#include "business/api/QuickReplyFrequency.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<QuickReplyFrequency> kQuickReplyFrequencyKeys = {
    {"id", &QuickReplyFrequency::id},
    {"count", &QuickReplyFrequency::count},
};
} // namespace

QVariantMap QuickReplyFrequency::toMap() const
{
    return kQuickReplyFrequencyKeys.toMap(*this);
}

void QuickReplyFrequency::loadMap(const QVariantMap &map)
{
    kQuickReplyFrequencyKeys.load(map, *this);
}
