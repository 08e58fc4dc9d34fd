/*
 * Holds the parties, codes and total of one quote, convertible to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct QuoteBase : public IMapConvertible
{
    QString inqType;
    QString inqUniqSN;
    QString appChan;
    int sendOID = 0;
    QString sendOrg;
    int recvOID = 0;
    QString recvOrg;
    int recvUID = 0;
    QString recvName;
    QString quoIP;
    QString linkCode;
    int isOptional = 0;
    int sendUID = 0;
    QString sendName;
    QString carInfo;
    /* A binary double cannot hold most decimal fractions exactly, such as 0.1, so avoid testing
       totals for equality. */
    double totalAmt = 0.0;
    int quoUnionID = 0;
    int inqUnionID = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
