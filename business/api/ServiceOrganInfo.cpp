/*
 * Converts a ServiceOrganInfo by letting its two nested records convert themselves and handling
 * role directly.
 */
#include "business/api/ServiceOrganInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ServiceOrganInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organ"), organ.toMap());
    map.insert(QStringLiteral("user"), user.toMap());
    map.insert(QStringLiteral("role"), role);
    return map;
}

void ServiceOrganInfo::loadMap(const QVariantMap &map)
{
    // Without an "organ" entry, organ.loadMap() still runs, with an empty map.
    organ.loadMap(map.value(QStringLiteral("organ")).toMap());
    user.loadMap(map.value(QStringLiteral("user")).toMap());
    role = map.value(QStringLiteral("role")).toInt();
}
