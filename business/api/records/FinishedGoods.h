/*
 * One finished goods item with its codes, prices, stock amounts and change data, convertible to
 * and from a map. Numbers start at 0, so 0 may also mean not loaded.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// checkInfo and rowIndex belong to the import table: written, never read.
struct FinishedGoods : public IMapConvertible
{
    qint64 id = 0;
    int organID = 0;
    int warehouseID = 0;
    QString warehouseName;
    int province = 0;
    int city = 0;
    QString cityName;
    QString provenance;
    QString goodsName;
    QString goodsCode;
    QString goodsSysCode;
    QString goodsAlif;
    QString brandName;
    QString brandCode;
    QString oeCode;
    QString oeCodeAlias;
    QString standCode;
    QString standName;
    QString epcName;
    qint64 kxCodei = 0;
    QString warranty;
    int makeID = 0;
    QString makeName;
    int seriesID = 0;
    QString seriesName;
    QString modelMemo;
    QString gradeCode;
    QString gradeName;
    // Prices are doubles, so avoid testing calculated values for exact equality.
    double costPrice = 0.0;
    double salePrice = 0.0;
    double taxSalePrice = 0.0;
    double guidePrice = 0.0;
    double maxPrice = 0.0;
    double minPrice = 0.0;
    qint64 priceUpdateTime = 0;
    // Text, unlike the integer amounts that follow, so convert it before calculating.
    QString packAmount;
    int sellAmount = 0;
    int lockAmount = 0;
    int discardAmount = 0;
    // Stored as received; nothing here keeps it in step with the other amounts.
    int totalAmount = 0;
    qint64 createTime = 0;
    int createUID = 0;
    QString createName;
    qint64 updateTime = 0;
    int updateUID = 0;
    QString updateName;
    qint64 versionLock = 0;
    QString remark;
    QString checkInfo;
    // Survives loadMap(), so reset it when a record is reused for another row.
    int rowIndex = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
