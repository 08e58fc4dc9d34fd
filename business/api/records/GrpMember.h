/*
 * Holds one GrpMember record as public fields, each starting at zero, and exchanges them with a
 * QVariantMap through toMap() and loadMap().
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct GrpMember : public IMapConvertible
{
    int id = 0;
    int grpId = 0;
    int organId = 0;
    int defendCnt = 0;
    int AStatus = 0;
    int sale = 0;
    int buy = 0;
    int FStatus = 0;
    /* The time fields are 64-bit, so they can hold values above 2147483647, while FDay is a plain
       int. */
    qint64 FTime = 0;
    int FDay = 0;
    int inviteOrgId = 0;
    int inviteEmpId = 0;
    int inviteUserId = 0;
    int inviteId = 0;
    /* Amounts and rates are binary doubles, so 0.1 is stored only approximately. */
    double deposit = 0.0;
    qint64 createTime = 0;
    qint64 cateUpdateTime = 0;
    int agreement = 0;
    qint64 joinTime = 0;
    double tradeAmt = 0.0;
    double disputeRate = 0.0;
    double dealRate = 0.0;
    double buyerTradeAmt = 0.0;
    double buyerDisputeRate = 0.0;
    double buyerDealRate = 0.0;
    double score = 0.0;
    int mainCamp = 0;
    int orderSetting = 0;
    int memberLevel = 0;
    double monthPurAmount = 0.0;
    int developerCnt = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
