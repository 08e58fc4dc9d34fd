#include "business/api/OrganEmployeeInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganEmployeeInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("relation"), relation);
    map.insert(QStringLiteral("positionName"), positionName);
    map.insert(QStringLiteral("userName"), userName);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("avatar"), avatar);
    map.insert(QStringLiteral("buID"), buID);
    map.insert(QStringLiteral("workStatus"), workStatus);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("userID"), userID);
    map.insert(QStringLiteral("department"), department);
    map.insert(QStringLiteral("position"), position);
    map.insert(QStringLiteral("employeeCode"), employeeCode);
    map.insert(QStringLiteral("onlySeeEmployee"), onlySeeEmployee);
    map.insert(QStringLiteral("isHide"), isHide);
    map.insert(QStringLiteral("isDelete"), isDelete);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("isMain"), isMain);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("remarks"), remarks);
    map.insert(QStringLiteral("isUpay"), isUpay);
    map.insert(QStringLiteral("isGoods"), isGoods);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("bindStatus"), bindStatus);
    map.insert(QStringLiteral("supervisor"), supervisor);
    return map;
}

void OrganEmployeeInfo::loadMap(const QVariantMap &map)
{
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    relation = map.value(QStringLiteral("relation")).toInt();
    positionName = map.value(QStringLiteral("positionName")).toString();
    userName = map.value(QStringLiteral("userName")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    avatar = map.value(QStringLiteral("avatar")).toString();
    buID = map.value(QStringLiteral("buID")).toString();
    workStatus = map.value(QStringLiteral("workStatus")).toInt();
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    userID = map.value(QStringLiteral("userID")).toInt();
    department = map.value(QStringLiteral("department")).toString();
    position = map.value(QStringLiteral("position")).toString();
    employeeCode = map.value(QStringLiteral("employeeCode")).toString();
    onlySeeEmployee = map.value(QStringLiteral("onlySeeEmployee")).toInt();
    isHide = map.value(QStringLiteral("isHide")).toInt();
    isDelete = map.value(QStringLiteral("isDelete")).toInt();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    isMain = map.value(QStringLiteral("isMain")).toInt();
    telephone = map.value(QStringLiteral("telephone")).toString();
    remarks = map.value(QStringLiteral("remarks")).toString();
    isUpay = map.value(QStringLiteral("isUpay")).toInt();
    isGoods = map.value(QStringLiteral("isGoods")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    bindStatus = map.value(QStringLiteral("bindStatus")).toInt();
    supervisor = map.value(QStringLiteral("supervisor")).toInt();
}
