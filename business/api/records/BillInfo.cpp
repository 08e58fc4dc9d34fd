/*
 * Converts one bill line, together with its list of goods, to and from a QVariantMap. A single
 * table names the key for each member, and both methods pass the object through it.
 */
#include "business/api/records/BillInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Many rows pair similar names with QString members, so swapping two pointers, such as
// mainGradeCode and minorGradeCode, would still compile and would cross the values in both
// directions.
const RecordKeys<BillInfo> kBillInfoKeys = {
    {QStringLiteral("itemNo"), &BillInfo::itemNo},
    {QStringLiteral("aliasName"), &BillInfo::aliasName},
    {QStringLiteral("standName"), &BillInfo::standName},
    {QStringLiteral("standCode"), &BillInfo::standCode},
    {QStringLiteral("oeCode"), &BillInfo::oeCode},
    {QStringLiteral("mainGradeCode"), &BillInfo::mainGradeCode},
    {QStringLiteral("mainGradeName"), &BillInfo::mainGradeName},
    {QStringLiteral("minorGradeCode"), &BillInfo::minorGradeCode},
    {QStringLiteral("minorGradeName"), &BillInfo::minorGradeName},
    {QStringLiteral("brandName"), &BillInfo::brandName},
    {QStringLiteral("brandCode"), &BillInfo::brandCode},
    {QStringLiteral("goodsSysCode"), &BillInfo::goodsSysCode},
    {QStringLiteral("goodsName"), &BillInfo::goodsName},
    {QStringLiteral("amount"), &BillInfo::amount},
    {QStringLiteral("goodsList"), &BillInfo::goodsList},
};
} // namespace

QVariantMap BillInfo::toMap() const
{
    return kBillInfoKeys.toMap(*this);
}

void BillInfo::loadMap(const QVariantMap &map)
{
    kBillInfoKeys.load(map, *this);
}
