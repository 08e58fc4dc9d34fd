/*
 * Converts one quick reply to and from a QVariantMap through a shared key table.
 */
#include "business/api/QuickReply.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The key here is isDeleted, not the isDelete used by records such as OrganPhotoInfo. The two
// monthly counters are separate rows.
const RecordKeys<QuickReply> kQuickReplyKeys = {
    {"id", &QuickReply::id},
    {"shortcut", &QuickReply::shortcut},
    {"content", &QuickReply::content},
    {"isDeleted", &QuickReply::isDeleted},
    {"useCountLastMonth", &QuickReply::useCountLastMonth},
    {"useCountCurrentMonth", &QuickReply::useCountCurrentMonth},
    {"createTime", &QuickReply::createTime},
};
} // namespace

QVariantMap QuickReply::toMap() const
{
    return kQuickReplyKeys.toMap(*this);
}

void QuickReply::loadMap(const QVariantMap &map)
{
    kQuickReplyKeys.load(map, *this);
}
