#include "business/api/GroupServiceStaffInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupServiceStaffInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("isParty"), isParty);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("employeeId"), employeeId);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("jid"), jid);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    return map;
}

void GroupServiceStaffInfo::loadMap(const QVariantMap &map)
{
    staffName = map.value(QStringLiteral("staffName")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    isParty = map.value(QStringLiteral("isParty")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    employeeId = map.value(QStringLiteral("employeeId")).toInt();
    userId = map.value(QStringLiteral("userId")).toInt();
    jid = map.value(QStringLiteral("jid")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
}
