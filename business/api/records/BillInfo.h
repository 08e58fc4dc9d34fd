/*
 * Declares a bill line that carries its own descriptive fields and a list of MatchedGoods.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/MatchedGoods.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct BillInfo : public IMapConvertible
{
    int itemNo = 0;
    QString aliasName;
    QString standName;
    QString standCode;
    QString oeCode;
    QString mainGradeCode;
    QString mainGradeName;
    QString minorGradeCode;
    QString minorGradeName;
    QString brandName;
    QString brandCode;
    QString goodsSysCode;
    QString goodsName;
    /* A whole number: a fractional value such as 2.5 cannot be held here. */
    int amount = 0;
    /* Held by value, so copying a bill line brings its goods along. */
    QList<MatchedGoods> goodsList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
