/*
 * Converts a pair of row id and goods code to and from a QVariantMap.
 */
#include "business/api/records/ErrCode.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key excelid is all lower case and must stay so.
const RecordKeys<ErrCode> kErrCodeKeys = {
    {QStringLiteral("excelid"), &ErrCode::excelid},
    {QStringLiteral("goodSysCode"), &ErrCode::goodSysCode},
};
} // namespace

QVariantMap ErrCode::toMap() const
{
    return kErrCodeKeys.toMap(*this);
}

void ErrCode::loadMap(const QVariantMap &map)
{
    kErrCodeKeys.load(map, *this);
}
