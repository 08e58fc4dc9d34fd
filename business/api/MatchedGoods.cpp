#include "business/api/MatchedGoods.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MatchedGoods::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("goodsSysCode"), goodsSysCode);
    map.insert(QStringLiteral("standCode"), standCode);
    map.insert(QStringLiteral("goodsName"), goodsName);
    map.insert(QStringLiteral("goodsCode"), goodsCode);
    map.insert(QStringLiteral("brandName"), brandName);
    map.insert(QStringLiteral("brandCode"), brandCode);
    map.insert(QStringLiteral("oeCode"), oeCode);
    map.insert(QStringLiteral("gradeCode"), gradeCode);
    map.insert(QStringLiteral("gradeName"), gradeName);
    map.insert(QStringLiteral("costPrice"), costPrice);
    map.insert(QStringLiteral("price"), price);
    map.insert(QStringLiteral("warranty"), warranty);
    map.insert(QStringLiteral("amount"), amount);
    return map;
}

void MatchedGoods::loadMap(const QVariantMap &map)
{
    goodsSysCode = map.value(QStringLiteral("goodsSysCode")).toString();
    standCode = map.value(QStringLiteral("standCode")).toString();
    goodsName = map.value(QStringLiteral("goodsName")).toString();
    goodsCode = map.value(QStringLiteral("goodsCode")).toString();
    brandName = map.value(QStringLiteral("brandName")).toString();
    brandCode = map.value(QStringLiteral("brandCode")).toString();
    oeCode = map.value(QStringLiteral("oeCode")).toString();
    gradeCode = map.value(QStringLiteral("gradeCode")).toString();
    gradeName = map.value(QStringLiteral("gradeName")).toString();
    costPrice = map.value(QStringLiteral("costPrice")).toDouble();
    price = map.value(QStringLiteral("price")).toDouble();
    warranty = map.value(QStringLiteral("warranty")).toString();
    amount = map.value(QStringLiteral("amount")).toInt();
}
