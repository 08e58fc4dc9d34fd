#include "business/api/EditEmployeeInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap EditEmployeeInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("employeeID"), employeeID);
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("department"), department);
    map.insert(QStringLiteral("position"), position);
    map.insert(QStringLiteral("employeeCode"), employeeCode);
    map.insert(QStringLiteral("onlySeeEmployee"), onlySeeEmployee);
    map.insert(QStringLiteral("isHide"), isHide);
    map.insert(QStringLiteral("isUpay"), isUpay);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("workStatus"), workStatus);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("remarks"), remarks);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("userName"), userName);
    if (!passWord.isEmpty())
        map.insert(QStringLiteral("passWord"), passWord);
    return map;
}

void EditEmployeeInfo::loadMap(const QVariantMap &map)
{
    employeeID = map.value(QStringLiteral("employeeID")).toInt();
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    department = map.value(QStringLiteral("department")).toString();
    position = map.value(QStringLiteral("position")).toString();
    employeeCode = map.value(QStringLiteral("employeeCode")).toString();
    onlySeeEmployee = map.value(QStringLiteral("onlySeeEmployee")).toInt();
    isHide = map.value(QStringLiteral("isHide")).toInt();
    isUpay = map.value(QStringLiteral("isUpay")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    workStatus = map.value(QStringLiteral("workStatus")).toInt();
    telephone = map.value(QStringLiteral("telephone")).toString();
    remarks = map.value(QStringLiteral("remarks")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    userName = map.value(QStringLiteral("userName")).toString();
    passWord = map.value(QStringLiteral("passWord")).toString();
}
