/*
 * Converts one bill item to and from a QVariantMap; both directions read the same key table, so a
 * new field needs just one entry there.
 */
#include "business/api/BillInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// goodsList goes through the table like the plain fields; neither method treats it separately.
const RecordKeys<BillInfo> kBillInfoKeys = {
    {"itemNo", &BillInfo::itemNo},
    {"aliasName", &BillInfo::aliasName},
    {"standName", &BillInfo::standName},
    {"standCode", &BillInfo::standCode},
    {"oeCode", &BillInfo::oeCode},
    {"mainGradeCode", &BillInfo::mainGradeCode},
    {"mainGradeName", &BillInfo::mainGradeName},
    {"minorGradeCode", &BillInfo::minorGradeCode},
    {"minorGradeName", &BillInfo::minorGradeName},
    {"brandName", &BillInfo::brandName},
    {"brandCode", &BillInfo::brandCode},
    {"goodsSysCode", &BillInfo::goodsSysCode},
    {"goodsName", &BillInfo::goodsName},
    {"amount", &BillInfo::amount},
    {"goodsList", &BillInfo::goodsList},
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
