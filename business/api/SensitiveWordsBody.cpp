/*
 * Carries the words list to and from a map under the single key "words".
 */
#include "business/api/SensitiveWordsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SensitiveWordsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("words"), RecordConvert::toVariantList(words));
    return map;
}

void SensitiveWordsBody::loadMap(const QVariantMap &map)
{
    // words is not cleared here before the call.
    RecordConvert::appendFrom(words, map.value(QStringLiteral("words")));
}
