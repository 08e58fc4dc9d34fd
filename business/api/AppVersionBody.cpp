#include "business/api/AppVersionBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AppVersionBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("appVersion"), appVersion.toMap());
    return map;
}

void AppVersionBody::loadMap(const QVariantMap &map)
{
    appVersion.loadMap(map.value(QStringLiteral("appVersion")).toMap());
}
