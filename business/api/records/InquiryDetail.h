#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BillInfo.h"
#include "business/api/records/FileInfo.h"
#include "business/api/records/ReceiverInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// makeID is written as decimal text so that it survives 64 bits through JSON;
// carLogo is written but never read.
struct InquiryDetail : public IMapConvertible
{
    int inqUnionID = 0;
    QString inqUniqSN;
    QString inqType;
    QString appChan;
    int sendOID = 0;
    QString sendOrg;
    QString inqIP;
    QString vinCode;
    qint64 makeID = 0;
    qint64 seriesID = 0;
    int yearTime = 0;
    qint64 modelID = 0;
    QString carInfo;
    QString carMemo;
    QString roomID;
    int sendUID = 0;
    QString sendName;
    QList<ReceiverInfo> receiverList;
    QList<BillInfo> partBill;
    QList<FileInfo> fileList;
    QString description;
    QString authUID;
    QString carLogo;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
