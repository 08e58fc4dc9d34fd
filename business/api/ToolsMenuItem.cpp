#include "business/api/ToolsMenuItem.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ToolsMenuItem::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("toolsName"), toolsName);
    map.insert(QStringLiteral("toolsCode"), toolsCode);
    map.insert(QStringLiteral("icon"), icon);
    map.insert(QStringLiteral("link"), link);
    map.insert(QStringLiteral("typeCode"), typeCode);
    map.insert(QStringLiteral("isFixed"), isFixed);
    map.insert(QStringLiteral("isHandleLimit"), isHandleLimit);
    map.insert(QStringLiteral("isOrganLimit"), isOrganLimit);
    map.insert(QStringLiteral("isEmployeeLimit"), isEmployeeLimit);
    map.insert(QStringLiteral("isFollowType"), isFollowType);
    map.insert(QStringLiteral("isSimple"), isSimple);
    map.insert(QStringLiteral("exclude"), exclude);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("explain"), explain);
    map.insert(QStringLiteral("describe"), describe);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("appCode"), appCode);
    return map;
}

void ToolsMenuItem::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    toolsName = map.value(QStringLiteral("toolsName")).toString();
    toolsCode = map.value(QStringLiteral("toolsCode")).toString();
    icon = map.value(QStringLiteral("icon")).toString();
    link = map.value(QStringLiteral("link")).toString();
    typeCode = map.value(QStringLiteral("typeCode")).toString();
    isFixed = map.value(QStringLiteral("isFixed")).toInt();
    isHandleLimit = map.value(QStringLiteral("isHandleLimit")).toInt();
    isOrganLimit = map.value(QStringLiteral("isOrganLimit")).toInt();
    isEmployeeLimit = map.value(QStringLiteral("isEmployeeLimit")).toInt();
    isFollowType = map.value(QStringLiteral("isFollowType")).toInt();
    isSimple = map.value(QStringLiteral("isSimple")).toInt();
    exclude = map.value(QStringLiteral("exclude")).toString();
    sort = map.value(QStringLiteral("sort")).toInt();
    explain = map.value(QStringLiteral("explain")).toString();
    describe = map.value(QStringLiteral("describe")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    appCode = map.value(QStringLiteral("appCode")).toString();
}
