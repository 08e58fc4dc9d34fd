#include "business/api/ToolsMenuType.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ToolsMenuType::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("typeCode"), typeCode);
    map.insert(QStringLiteral("typeName"), typeName);
    map.insert(QStringLiteral("icon"), icon);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("explain"), explain);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("toolsList"), RecordConvert::toVariantList(toolsList));
    return map;
}

void ToolsMenuType::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    typeCode = map.value(QStringLiteral("typeCode")).toString();
    typeName = map.value(QStringLiteral("typeName")).toString();
    icon = map.value(QStringLiteral("icon")).toString();
    sort = map.value(QStringLiteral("sort")).toInt();
    explain = map.value(QStringLiteral("explain")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    RecordConvert::appendFrom(toolsList, map.value(QStringLiteral("toolsList")));
}
