/*
 * Describes one goods item with its codes, names, prices and amount, as a record convertible to a
 * map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct MatchedGoods : public IMapConvertible
{
    QString goodsSysCode;
    QString standCode;
    QString goodsName;
    QString goodsCode;
    QString brandName;
    QString brandCode;
    QString oeCode;
    QString gradeCode;
    QString gradeName;
    /* Binary floating point, so a sum such as 0.1 + 0.2 does not compare equal to 0.3. */
    double costPrice = 0.0;
    double price = 0.0;
    QString warranty;
    int amount = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
