/*
 * One customer order: both parties, amounts and a set of states, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct CustomerOrderInfo : public IMapConvertible
{
    qint64 id = 0;
    int isOnline = 0;
    int sellOID = 0;
    QString sellOrg;
    int purOID = 0;
    QString purOrg;
    QString orderUniqSN;
    qint64 createTime = 0;
    int goodCnt = 0;
    /* Doubles hold many decimal fractions only approximately: 0.1 + 0.2 does not equal 0.3, so
       compare sums with a tolerance. */
    double regAmt = 0.0;
    double distAmt = 0.0;
    double realAmt = 0.0;
    double preAmt = 0.0;
    double tailAmt = 0.0;
    double dedAmt = 0.0;
    double payAmt = 0.0;
    double invAmt = 0.0;
    QString prePmt;
    QString tailPmt;
    /* The states are texts, not enum values. */
    QString preState;
    QString tailState;
    QString payState;
    QString finaState;
    QString purState;
    QString goodState;
    QString shipState;
    QString dispState;
    QString recvState;
    QString orderState;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
