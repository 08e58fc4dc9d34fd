#include "business/api/FinishedGoods.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FinishedGoods::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QVariant(qlonglong(id)));
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("warehouseID"), warehouseID);
    map.insert(QStringLiteral("warehouseName"), warehouseName);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("cityName"), cityName);
    map.insert(QStringLiteral("provenance"), provenance);
    map.insert(QStringLiteral("goodsName"), goodsName);
    map.insert(QStringLiteral("goodsCode"), goodsCode);
    map.insert(QStringLiteral("goodsSysCode"), goodsSysCode);
    map.insert(QStringLiteral("goodsAlif"), goodsAlif);
    map.insert(QStringLiteral("brandName"), brandName);
    map.insert(QStringLiteral("brandCode"), brandCode);
    map.insert(QStringLiteral("oeCode"), oeCode);
    map.insert(QStringLiteral("oeCodeAlias"), oeCodeAlias);
    map.insert(QStringLiteral("standCode"), standCode);
    map.insert(QStringLiteral("standName"), standName);
    map.insert(QStringLiteral("epcName"), epcName);
    map.insert(QStringLiteral("kxCodei"), QVariant(qlonglong(kxCodei)));
    map.insert(QStringLiteral("warranty"), warranty);
    map.insert(QStringLiteral("makeID"), makeID);
    map.insert(QStringLiteral("makeName"), makeName);
    map.insert(QStringLiteral("seriesID"), seriesID);
    map.insert(QStringLiteral("seriesName"), seriesName);
    map.insert(QStringLiteral("modelMemo"), modelMemo);
    map.insert(QStringLiteral("gradeCode"), gradeCode);
    map.insert(QStringLiteral("gradeName"), gradeName);
    map.insert(QStringLiteral("costPrice"), costPrice);
    map.insert(QStringLiteral("salePrice"), salePrice);
    map.insert(QStringLiteral("taxSalePrice"), taxSalePrice);
    map.insert(QStringLiteral("guidePrice"), guidePrice);
    map.insert(QStringLiteral("maxPrice"), maxPrice);
    map.insert(QStringLiteral("minPrice"), minPrice);
    map.insert(QStringLiteral("priceUpdateTime"), QVariant(qlonglong(priceUpdateTime)));
    map.insert(QStringLiteral("packAmount"), packAmount);
    map.insert(QStringLiteral("sellAmount"), sellAmount);
    map.insert(QStringLiteral("lockAmount"), lockAmount);
    map.insert(QStringLiteral("discardAmount"), discardAmount);
    map.insert(QStringLiteral("totalAmount"), totalAmount);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createName"), createName);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateName"), updateName);
    map.insert(QStringLiteral("versionLock"), QVariant(qlonglong(versionLock)));
    map.insert(QStringLiteral("remark"), remark);
    map.insert(QStringLiteral("checkInfo"), checkInfo);
    map.insert(QStringLiteral("rowIndex"), rowIndex);
    return map;
}

void FinishedGoods::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toLongLong();
    organID = map.value(QStringLiteral("organID")).toInt();
    warehouseID = map.value(QStringLiteral("warehouseID")).toInt();
    warehouseName = map.value(QStringLiteral("warehouseName")).toString();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    cityName = map.value(QStringLiteral("cityName")).toString();
    provenance = map.value(QStringLiteral("provenance")).toString();
    goodsName = map.value(QStringLiteral("goodsName")).toString();
    goodsCode = map.value(QStringLiteral("goodsCode")).toString();
    goodsSysCode = map.value(QStringLiteral("goodsSysCode")).toString();
    goodsAlif = map.value(QStringLiteral("goodsAlif")).toString();
    brandName = map.value(QStringLiteral("brandName")).toString();
    brandCode = map.value(QStringLiteral("brandCode")).toString();
    oeCode = map.value(QStringLiteral("oeCode")).toString();
    oeCodeAlias = map.value(QStringLiteral("oeCodeAlias")).toString();
    standCode = map.value(QStringLiteral("standCode")).toString();
    standName = map.value(QStringLiteral("standName")).toString();
    epcName = map.value(QStringLiteral("epcName")).toString();
    kxCodei = map.value(QStringLiteral("kxCodei")).toLongLong();
    warranty = map.value(QStringLiteral("warranty")).toString();
    makeID = map.value(QStringLiteral("makeID")).toInt();
    makeName = map.value(QStringLiteral("makeName")).toString();
    seriesID = map.value(QStringLiteral("seriesID")).toInt();
    seriesName = map.value(QStringLiteral("seriesName")).toString();
    modelMemo = map.value(QStringLiteral("modelMemo")).toString();
    gradeCode = map.value(QStringLiteral("gradeCode")).toString();
    gradeName = map.value(QStringLiteral("gradeName")).toString();
    costPrice = map.value(QStringLiteral("costPrice")).toDouble();
    salePrice = map.value(QStringLiteral("salePrice")).toDouble();
    taxSalePrice = map.value(QStringLiteral("taxSalePrice")).toDouble();
    guidePrice = map.value(QStringLiteral("guidePrice")).toDouble();
    maxPrice = map.value(QStringLiteral("maxPrice")).toDouble();
    minPrice = map.value(QStringLiteral("minPrice")).toDouble();
    priceUpdateTime = map.value(QStringLiteral("priceUpdateTime")).toLongLong();
    packAmount = map.value(QStringLiteral("packAmount")).toString();
    sellAmount = map.value(QStringLiteral("sellAmount")).toInt();
    lockAmount = map.value(QStringLiteral("lockAmount")).toInt();
    discardAmount = map.value(QStringLiteral("discardAmount")).toInt();
    totalAmount = map.value(QStringLiteral("totalAmount")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createName = map.value(QStringLiteral("createName")).toString();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateName = map.value(QStringLiteral("updateName")).toString();
    versionLock = map.value(QStringLiteral("versionLock")).toLongLong();
    remark = map.value(QStringLiteral("remark")).toString();
}
