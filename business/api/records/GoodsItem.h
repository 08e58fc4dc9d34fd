/*
 * Value record for one goods line: codes, names, prices, supplier and quantity, convertible to and
 * from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GoodsItem : public IMapConvertible
{
    QString item;
    QString goodsSysCode;
    QString standCode;
    QString goodsName;
    QString goodsCode;
    QString brandName;
    QString brandCode;
    QString oeCode;
    QString gradeCode;
    QString gradeName;
    /* Prices are binary doubles, so a value such as 0.1 is held only approximately; avoid exact
       equality tests. */
    double costPrice = 0.0;
    double price = 0.0;
    QString warranty;
    QString supplierType;
    int supplierID = 0;
    QString supplierName;
    int amount = 0;
    int choosed = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
