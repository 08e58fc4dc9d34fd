/*
 * Converts one sensitive word entry to and from a map by its key table.
 */
#include "business/api/records/SensitiveWord.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// id and createTime are read as 64-bit numbers, so 5000000000 arrives intact although it exceeds
// the int limit of 2147483647.
const RecordKeys<SensitiveWord> kSensitiveWordKeys = {
    {QStringLiteral("id"), &SensitiveWord::id},
    {QStringLiteral("sensitiveWord"), &SensitiveWord::sensitiveWord},
    {QStringLiteral("prompt"), &SensitiveWord::prompt},
    {QStringLiteral("createUID"), &SensitiveWord::createUID},
    {QStringLiteral("createTime"), &SensitiveWord::createTime},
};
} // namespace

QVariantMap SensitiveWord::toMap() const
{
    return kSensitiveWordKeys.toMap(*this);
}

void SensitiveWord::loadMap(const QVariantMap &map)
{
    kSensitiveWordKeys.load(map, *this);
}
