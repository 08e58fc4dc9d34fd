/*
 * Converts a SensitiveWord to and from a QVariantMap. The key "sensitiveWord" names a member of
 * the record, which happens to share the type's name apart from its first letter.
 */
#include "business/api/SensitiveWord.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<SensitiveWord> kSensitiveWordKeys = {
    {"id", &SensitiveWord::id},
    {"sensitiveWord", &SensitiveWord::sensitiveWord},
    {"prompt", &SensitiveWord::prompt},
    {"createUID", &SensitiveWord::createUID},
    {"createTime", &SensitiveWord::createTime},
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
