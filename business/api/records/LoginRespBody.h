#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GrpInfo.h"
#include "business/api/records/GrpMember.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/UserInfo.h"

#include <QString>
#include <QVariantMap>

// "domain" and "mucDomain" are filled by the client for pages and written by
// toMap() only; loadMap() leaves them alone.
struct LoginRespBody : public IMapConvertible
{
    UserInfo user;
    OrganInfo organ;
    OrganEmployeeInfo organEmployee;
    GrpMember grpMember;
    GrpInfo grpInfo;
    QString accessToken;
    QString imToken;
    QString zibRoot;
    int spOrgId = 0;
    int isCs = 0;
    int grpId = 0;
    QString moduleVisible;
    QString domain;
    QString mucDomain;
    QString csTelephone;
    QString csWorkTime;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
