#include "business/api/BusinessGroupDetailBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusinessGroupDetailBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpInfo"), grpInfo.toMap());
    map.insert(QStringLiteral("observers"), RecordConvert::toVariantList(observers));
    map.insert(QStringLiteral("grpSellerMode"), grpSellerMode.toMap());
    map.insert(QStringLiteral("grpSetting"), grpSetting.toMap());
    map.insert(QStringLiteral("showRec"), showRec);
    return map;
}

void BusinessGroupDetailBody::loadMap(const QVariantMap &map)
{
    grpInfo.loadMap(map.value(QStringLiteral("grpInfo")).toMap());
    RecordConvert::appendFrom(observers, map.value(QStringLiteral("observers")));
    grpSellerMode.loadMap(map.value(QStringLiteral("grpSellerMode")).toMap());
    grpSetting.loadMap(map.value(QStringLiteral("grpSetting")).toMap());
    showRec = map.value(QStringLiteral("showRec")).toInt();
}
