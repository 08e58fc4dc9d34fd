/*
 * Wraps one user record under the key "user".
 */
#include "business/api/UserBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap UserBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("user"), user.toMap());
    return map;
}

void UserBody::loadMap(const QVariantMap &map)
{
    // An absent "user" entry reaches user.loadMap() as an empty map.
    user.loadMap(map.value(QStringLiteral("user")).toMap());
}
