/*
 * Carries a list of QuickReplyFrequency records under the map key "replyList", using one table for
 * both loading and writing.
 */
#include "business/api/records/QuickReplyFrequencyBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<QuickReplyFrequencyBody> kQuickReplyFrequencyBodyKeys = {
    {QStringLiteral("replyList"), &QuickReplyFrequencyBody::replyList},
};
} // namespace

QVariantMap QuickReplyFrequencyBody::toMap() const
{
    return kQuickReplyFrequencyBodyKeys.toMap(*this);
}

void QuickReplyFrequencyBody::loadMap(const QVariantMap &map)
{
    kQuickReplyFrequencyBodyKeys.load(map, *this);
}
