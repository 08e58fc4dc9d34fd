/*
 * Declares a group member record with its own fields and a list of BusiGroupMemberCategorys held
 * by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BusiGroupMemberCategorys.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct BusiGroupMembers : public IMapConvertible
{
    QString organName;
    QString defendName;
    QList<BusiGroupMemberCategorys> grpMemberCategorys;
    int id = 0;
    int grpId = 0;
    int organId = 0;
    int defendCnt = 0;
    /* A separate field from FStatus below; both are int, so mixing them up raises no compile
       error. */
    int AStatus = 0;
    int sale = 0;
    int buy = 0;
    int FStatus = 0;
    qint64 FTime = 0;
    int FDay = 0;
    int inviteOrgId = 0;
    int inviteEmpId = 0;
    int inviteUserId = 0;
    /* The one floating-point member, so avoid exact equality tests on it. */
    double deposit = 0.0;
    qint64 createTime = 0;
    qint64 cateUpdateTime = 0;
    int agreement = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
