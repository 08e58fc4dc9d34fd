#include "business/api/GoodsItem.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GoodsItem::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("item"), item);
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
    map.insert(QStringLiteral("supplierType"), supplierType);
    map.insert(QStringLiteral("supplierID"), supplierID);
    map.insert(QStringLiteral("supplierName"), supplierName);
    map.insert(QStringLiteral("amount"), amount);
    map.insert(QStringLiteral("choosed"), choosed);
    return map;
}

void GoodsItem::loadMap(const QVariantMap &map)
{
    item = map.value(QStringLiteral("item")).toString();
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
    supplierType = map.value(QStringLiteral("supplierType")).toString();
    supplierID = map.value(QStringLiteral("supplierID")).toInt();
    supplierName = map.value(QStringLiteral("supplierName")).toString();
    amount = map.value(QStringLiteral("amount")).toInt();
    choosed = map.value(QStringLiteral("choosed")).toInt();
}
