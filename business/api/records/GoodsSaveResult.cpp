/*
 * Loads the outcome of a goods save, code pairs and errors, from a QVariantMap; toMap() is refused
 * with an exception.
 */
#include "business/api/records/GoodsSaveResult.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Only loadMap() uses this table.
const RecordKeys<GoodsSaveResult> kGoodsSaveResultKeys = {
    {QStringLiteral("sysCodeList"), &GoodsSaveResult::sysCodeList},
    {QStringLiteral("errGoodsList"), &GoodsSaveResult::errGoodsList},
};
} // namespace

QVariantMap GoodsSaveResult::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void GoodsSaveResult::loadMap(const QVariantMap &map)
{
    kGoodsSaveResultKeys.load(map, *this);
}
