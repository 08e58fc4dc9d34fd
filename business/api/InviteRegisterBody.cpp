#include "business/api/InviteRegisterBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap InviteRegisterBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("url"), url);
    map.insert(QStringLiteral("description"), description);
    map.insert(QStringLiteral("title"), title);
    return map;
}

void InviteRegisterBody::loadMap(const QVariantMap &map)
{
    url = map.value(QStringLiteral("url")).toString();
    description = map.value(QStringLiteral("description")).toString();
    title = map.value(QStringLiteral("title")).toString();
}
