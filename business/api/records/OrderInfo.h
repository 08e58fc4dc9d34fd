/*
 * Holds one order with its parties, car data, amounts, counts and states. The states are strings
 * and the counts integers.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrderInfo : public IMapConvertible
{
    /* 64 bits wide, whereas makeID, seriesID and modelID are ints, so it must not be narrowed when
       passed on. */
    qint64 id = 0;
    QString orderUniqSN;
    QString orderSN;
    QString appChan;
    QString sellChan;
    int unionID = 0;
    QString unionName;
    int isOnline = 0;
    int sellOID = 0;
    QString sellOrg;
    int purOID = 0;
    QString purOrg;
    QString orderState;
    QString vinCode;
    int makeID = 0;
    int seriesID = 0;
    int yearTime = 0;
    int modelID = 0;
    double realAmt = 0.0;
    double retAmt = 0.0;
    int modifyCnt = 0;
    int retCnt = 0;
    qint64 createTime = 0;
    qint64 modifyTime = 0;
    int goodCnt = 0;
    int cateCnt = 0;
    QString carInfo;
    QString roomID;
    QString payState;
    QString shipState;
    /* Text, unlike realAmt and retAmt, which are doubles. */
    QString tailPmt;
    QString type;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
