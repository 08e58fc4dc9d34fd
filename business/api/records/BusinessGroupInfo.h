/*
 * Declares a plain group record that converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct BusinessGroupInfo : public IMapConvertible
{
    QString organName;
    int resultType = 0;
    int applyType = 0;
    int defendNum = 0;
    /* An int rather than a bool, as are isQpc, isSp and isTest, so it can hold values other than 0
       and 1. */
    int isUnp = 0;
    int send = 0;
    int isQpc = 0;
    int isSp = 0;
    int id = 0;
    int organId = 0;
    QString pinYin;
    QString logo;
    QString grpCode;
    QString grpName;
    QString grpAbbr;
    QString telephone;
    int type = 0;
    int status = 0;
    int isTest = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString introduction;
    int indId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
