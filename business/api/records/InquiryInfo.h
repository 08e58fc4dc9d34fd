/*
 * Holds one InquiryInfo record as flat public fields, with no nested records; numbers start at 0
 * and strings start null until loadMap() or a caller sets them.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct InquiryInfo : public IMapConvertible
{
    QString inqStateName;
    int sendUID = 0;
    QString sendName;
    QString unionName;
    QString unionAbbr;
    /* Distinct from sendBuid further down: each has its own map key, differing only in case. */
    QString sendBUID;
    int id = 0;
    QString inqUniqSN;
    QString inqSN;
    QString inqType;
    QString appChan;
    int sendOID = 0;
    QString sendOrg;
    int recvOID = 0;
    QString recvOrg;
    QString inqState;
    QString inqIP;
    QString linkCode;
    QString vinCode;
    /* makeID, seriesID and modelID are int here but qint64 in InquiryDetail, so copying them from
       there narrows the value. */
    int makeID = 0;
    int seriesID = 0;
    int yearTime = 0;
    int modelID = 0;
    QString carInfo;
    QString carMemo;
    QString roomID;
    qint64 recvTime = 0;
    int recvUID = 0;
    QString recvName;
    int curUID = 0;
    QString curName;
    QString authUID;
    int inqCateAmt = 0;
    int quoUnionID = 0;
    int inqUnionID = 0;
    QString carLogo;
    QString partsInfo;
    qint64 hopeShipTime = 0;
    /* isShow, isAccordingList, isDelete and strict are ints rather than bools. */
    int isShow = 0;
    qint64 closeTime = 0;
    int spOID = 0;
    QString spOrg;
    int spUID = 0;
    QString spName;
    int isAccordingList = 0;
    int partsAmt = 0;
    QString proPurSN;
    QString theme;
    int isDelete = 0;
    qint64 hopeTime = 0;
    QString partsType;
    QString sendBuid;
    QString recvBuid;
    QString spBuid;
    QString sendAbbr;
    QString recvAbbr;
    QString spAbbr;
    int strict = 0;
    QString repairSN;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
