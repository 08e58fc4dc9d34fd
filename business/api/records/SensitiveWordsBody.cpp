/*
 * Converts a list of sensitive words to and from a map holding it under "words".
 */
#include "business/api/records/SensitiveWordsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<SensitiveWordsBody> kSensitiveWordsBodyKeys = {
    {QStringLiteral("words"), &SensitiveWordsBody::words},
};
} // namespace

QVariantMap SensitiveWordsBody::toMap() const
{
    return kSensitiveWordsBodyKeys.toMap(*this);
}

void SensitiveWordsBody::loadMap(const QVariantMap &map)
{
    // Appends to words, so loading the same body twice doubles its entries.
    kSensitiveWordsBodyKeys.load(map, *this);
}
