/*
 * Converts a quick reply to and from a QVariantMap, with both methods going through one key table.
 */
#include "business/api/records/QuickReply.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key here is "isDeleted", while OrganPhotoInfo uses "isDelete"; the two spellings are not
// interchangeable.
const RecordKeys<QuickReply> kQuickReplyKeys = {
    {QStringLiteral("id"), &QuickReply::id},
    {QStringLiteral("shortcut"), &QuickReply::shortcut},
    {QStringLiteral("content"), &QuickReply::content},
    {QStringLiteral("isDeleted"), &QuickReply::isDeleted},
    {QStringLiteral("useCountLastMonth"), &QuickReply::useCountLastMonth},
    {QStringLiteral("useCountCurrentMonth"), &QuickReply::useCountCurrentMonth},
    {QStringLiteral("createTime"), &QuickReply::createTime},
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
