#include "business/api/GrpMember.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GrpMember::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("defendCnt"), defendCnt);
    map.insert(QStringLiteral("AStatus"), AStatus);
    map.insert(QStringLiteral("sale"), sale);
    map.insert(QStringLiteral("buy"), buy);
    map.insert(QStringLiteral("FStatus"), FStatus);
    map.insert(QStringLiteral("FTime"), QVariant(qlonglong(FTime)));
    map.insert(QStringLiteral("FDay"), FDay);
    map.insert(QStringLiteral("inviteOrgId"), inviteOrgId);
    map.insert(QStringLiteral("inviteEmpId"), inviteEmpId);
    map.insert(QStringLiteral("inviteUserId"), inviteUserId);
    map.insert(QStringLiteral("inviteId"), inviteId);
    map.insert(QStringLiteral("deposit"), deposit);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("cateUpdateTime"), QVariant(qlonglong(cateUpdateTime)));
    map.insert(QStringLiteral("agreement"), agreement);
    map.insert(QStringLiteral("joinTime"), QVariant(qlonglong(joinTime)));
    map.insert(QStringLiteral("tradeAmt"), tradeAmt);
    map.insert(QStringLiteral("disputeRate"), disputeRate);
    map.insert(QStringLiteral("dealRate"), dealRate);
    map.insert(QStringLiteral("buyerTradeAmt"), buyerTradeAmt);
    map.insert(QStringLiteral("buyerDisputeRate"), buyerDisputeRate);
    map.insert(QStringLiteral("buyerDealRate"), buyerDealRate);
    map.insert(QStringLiteral("score"), score);
    map.insert(QStringLiteral("mainCamp"), mainCamp);
    map.insert(QStringLiteral("orderSetting"), orderSetting);
    map.insert(QStringLiteral("memberLevel"), memberLevel);
    map.insert(QStringLiteral("monthPurAmount"), monthPurAmount);
    map.insert(QStringLiteral("developerCnt"), developerCnt);
    return map;
}

void GrpMember::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    defendCnt = map.value(QStringLiteral("defendCnt")).toInt();
    AStatus = map.value(QStringLiteral("AStatus")).toInt();
    sale = map.value(QStringLiteral("sale")).toInt();
    buy = map.value(QStringLiteral("buy")).toInt();
    FStatus = map.value(QStringLiteral("FStatus")).toInt();
    FTime = map.value(QStringLiteral("FTime")).toLongLong();
    FDay = map.value(QStringLiteral("FDay")).toInt();
    inviteOrgId = map.value(QStringLiteral("inviteOrgId")).toInt();
    inviteEmpId = map.value(QStringLiteral("inviteEmpId")).toInt();
    inviteUserId = map.value(QStringLiteral("inviteUserId")).toInt();
    inviteId = map.value(QStringLiteral("inviteId")).toInt();
    deposit = map.value(QStringLiteral("deposit")).toDouble();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    cateUpdateTime = map.value(QStringLiteral("cateUpdateTime")).toLongLong();
    agreement = map.value(QStringLiteral("agreement")).toInt();
    joinTime = map.value(QStringLiteral("joinTime")).toLongLong();
    tradeAmt = map.value(QStringLiteral("tradeAmt")).toDouble();
    disputeRate = map.value(QStringLiteral("disputeRate")).toDouble();
    dealRate = map.value(QStringLiteral("dealRate")).toDouble();
    buyerTradeAmt = map.value(QStringLiteral("buyerTradeAmt")).toDouble();
    buyerDisputeRate = map.value(QStringLiteral("buyerDisputeRate")).toDouble();
    buyerDealRate = map.value(QStringLiteral("buyerDealRate")).toDouble();
    score = map.value(QStringLiteral("score")).toDouble();
    mainCamp = map.value(QStringLiteral("mainCamp")).toInt();
    orderSetting = map.value(QStringLiteral("orderSetting")).toInt();
    memberLevel = map.value(QStringLiteral("memberLevel")).toInt();
    monthPurAmount = map.value(QStringLiteral("monthPurAmount")).toDouble();
    developerCnt = map.value(QStringLiteral("developerCnt")).toInt();
}
