/*
 * Holds the profile of one organ as a flat set of fields plus three lists of nested records for
 * photos, categories and vehicles. Other records embed it by value, singly or in a QList, so a
 * change here reaches them as well. Numeric members start at zero and texts start null, so a fresh
 * object is fully defined before loadMap() runs.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/OrganVehicleInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct OrganInfo : public IMapConvertible
{
    QString provinceName;
    QString cityName;
    QString districtName;
    QString fullAddress;
    QString className;
    QString classRoleName;
    QString indName;
    QString business;
    /* The three lists hold their elements by value. QList is implicitly shared, so copying an
       OrganInfo is cheap until one of the copies is modified. */
    QList<OrganPhotoInfo> organPhotoList;
    QList<OrganCategoryInfo> organCategoryList;
    QList<OrganVehicleInfo> organVehicleList;
    int resultType = 0;
    QString locationCityName;
    double deposit = 0.0;
    int havePort = 0;
    int isFriend = 0;
    int top = 0;
    double score = 0.0;
    QString firstGrpName;
    int firstGrpId = 0;
    int mainCamp = 0;
    int online = 0;
    int clickCount = 0;
    int collect = 0;
    int id = 0;
    QString organName;
    QString organAbbr;
    QString bossName;
    QString bossCellphone;
    QString logoPath;
    QString telephone;
    QString mmbno;
    QString linkman;
    QString bizTelephone;
    QString busineScope;
    QString qq;
    QString fax;
    QString email;
    QString zipCode;
    /* province, city and district are numbers, while provinceName, cityName and districtName above
       are texts. They are independent members, and nothing in the struct keeps the two sets in
       step when one is changed. */
    int province = 0;
    int city = 0;
    int district = 0;
    QString address;
    int status = 0;
    int isDelete = 0;
    QString referrer;
    int isTaxpayer = 0;
    QString weChat;
    QString businessLicence;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    QString organTypes;
    int evaluationMore = 0;
    int productNum = 0;
    int competeRule = 0;
    int isFixed = 0;
    int isPerfect = 0;
    QString pinYin;
    QString introduction;
    QString pitches;
    qint64 loginTime = 0;
    int isCertified = 0;
    int isTest = 0;
    int indId = 0;
    int isZIB = 0;
    int isPap = 0;
    QString classifyRole;
    QString otherType;
    QString keyword;
    double tradeAmt = 0.0;
    double disputeRate = 0.0;
    double dealRate = 0.0;
    double buyerTradeAmt = 0.0;
    double buyerDisputeRate = 0.0;
    double buyerDealRate = 0.0;
    int strictSelection = 0;
    int locationCityId = 0;
    int mode = 0;
    QString affiliation;
    double weightScore = 0.0;
    QString reason;
    int edition = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
