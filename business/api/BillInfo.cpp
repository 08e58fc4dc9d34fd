#include "business/api/BillInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BillInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("itemNo"), itemNo);
    map.insert(QStringLiteral("aliasName"), aliasName);
    map.insert(QStringLiteral("standName"), standName);
    map.insert(QStringLiteral("standCode"), standCode);
    map.insert(QStringLiteral("oeCode"), oeCode);
    map.insert(QStringLiteral("mainGradeCode"), mainGradeCode);
    map.insert(QStringLiteral("mainGradeName"), mainGradeName);
    map.insert(QStringLiteral("minorGradeCode"), minorGradeCode);
    map.insert(QStringLiteral("minorGradeName"), minorGradeName);
    map.insert(QStringLiteral("brandName"), brandName);
    map.insert(QStringLiteral("brandCode"), brandCode);
    map.insert(QStringLiteral("goodsSysCode"), goodsSysCode);
    map.insert(QStringLiteral("goodsName"), goodsName);
    map.insert(QStringLiteral("amount"), amount);
    map.insert(QStringLiteral("goodsList"), RecordConvert::toVariantList(goodsList));
    return map;
}

void BillInfo::loadMap(const QVariantMap &map)
{
    itemNo = map.value(QStringLiteral("itemNo")).toInt();
    aliasName = map.value(QStringLiteral("aliasName")).toString();
    standName = map.value(QStringLiteral("standName")).toString();
    standCode = map.value(QStringLiteral("standCode")).toString();
    oeCode = map.value(QStringLiteral("oeCode")).toString();
    mainGradeCode = map.value(QStringLiteral("mainGradeCode")).toString();
    mainGradeName = map.value(QStringLiteral("mainGradeName")).toString();
    minorGradeCode = map.value(QStringLiteral("minorGradeCode")).toString();
    minorGradeName = map.value(QStringLiteral("minorGradeName")).toString();
    brandName = map.value(QStringLiteral("brandName")).toString();
    brandCode = map.value(QStringLiteral("brandCode")).toString();
    goodsSysCode = map.value(QStringLiteral("goodsSysCode")).toString();
    goodsName = map.value(QStringLiteral("goodsName")).toString();
    amount = map.value(QStringLiteral("amount")).toInt();
    RecordConvert::appendFrom(goodsList, map.value(QStringLiteral("goodsList")));
}
