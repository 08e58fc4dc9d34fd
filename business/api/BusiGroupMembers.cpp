#include "business/api/BusiGroupMembers.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusiGroupMembers::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("defendName"), defendName);
    map.insert(QStringLiteral("grpMemberCategorys"), RecordConvert::toVariantList(grpMemberCategorys));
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
    map.insert(QStringLiteral("deposit"), deposit);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("cateUpdateTime"), QVariant(qlonglong(cateUpdateTime)));
    map.insert(QStringLiteral("agreement"), agreement);
    return map;
}

void BusiGroupMembers::loadMap(const QVariantMap &map)
{
    organName = map.value(QStringLiteral("organName")).toString();
    defendName = map.value(QStringLiteral("defendName")).toString();
    RecordConvert::appendFrom(grpMemberCategorys, map.value(QStringLiteral("grpMemberCategorys")));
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
    deposit = map.value(QStringLiteral("deposit")).toDouble();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    cateUpdateTime = map.value(QStringLiteral("cateUpdateTime")).toLongLong();
    agreement = map.value(QStringLiteral("agreement")).toInt();
}
