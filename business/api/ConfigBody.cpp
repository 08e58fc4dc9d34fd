#include "business/api/ConfigBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ConfigBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("im"), im.toMap());
    map.insert(QStringLiteral("oss"), oss.toMap());
    map.insert(QStringLiteral("helpCenterUrl"), helpCenterUrl);
    return map;
}

void ConfigBody::loadMap(const QVariantMap &map)
{
    im.loadMap(map.value(QStringLiteral("im")).toMap());
    oss.loadMap(map.value(QStringLiteral("oss")).toMap());
    helpCenterUrl = map.value(QStringLiteral("helpCenterUrl")).toString();
    csTelephone = map.value(QStringLiteral("csTelephone")).toString();
    csWorkTime = map.value(QStringLiteral("csWorkTime")).toString();
}
