/*
 * Converts a pair of id and count to and from a QVariantMap, with the same two-row table serving
 * toMap() and loadMap().
 */
#include "business/api/records/QuickReplyFrequency.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<QuickReplyFrequency> kQuickReplyFrequencyKeys = {
    {QStringLiteral("id"), &QuickReplyFrequency::id},
    {QStringLiteral("count"), &QuickReplyFrequency::count},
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
