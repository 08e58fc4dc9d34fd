#include "business/api/LoginRespBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LoginRespBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("user"), user.toMap());
    map.insert(QStringLiteral("organ"), organ.toMap());
    map.insert(QStringLiteral("organEmployee"), organEmployee.toMap());
    map.insert(QStringLiteral("grpMember"), grpMember.toMap());
    map.insert(QStringLiteral("grpInfo"), grpInfo.toMap());
    map.insert(QStringLiteral("accessToken"), accessToken);
    map.insert(QStringLiteral("imToken"), imToken);
    map.insert(QStringLiteral("zibRoot"), zibRoot);
    map.insert(QStringLiteral("spOrgId"), spOrgId);
    map.insert(QStringLiteral("isCs"), isCs);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("moduleVisible"), moduleVisible);
    map.insert(QStringLiteral("domain"), domain);
    map.insert(QStringLiteral("mucDomain"), mucDomain);
    map.insert(QStringLiteral("csTelephone"), csTelephone);
    map.insert(QStringLiteral("csWorkTime"), csWorkTime);
    return map;
}

void LoginRespBody::loadMap(const QVariantMap &map)
{
    user.loadMap(map.value(QStringLiteral("user")).toMap());
    organ.loadMap(map.value(QStringLiteral("organ")).toMap());
    organEmployee.loadMap(map.value(QStringLiteral("organEmployee")).toMap());
    grpMember.loadMap(map.value(QStringLiteral("grpMember")).toMap());
    grpInfo.loadMap(map.value(QStringLiteral("grpInfo")).toMap());
    accessToken = map.value(QStringLiteral("accessToken")).toString();
    imToken = map.value(QStringLiteral("imToken")).toString();
    zibRoot = map.value(QStringLiteral("zibRoot")).toString();
    spOrgId = map.value(QStringLiteral("spOrgId")).toInt();
    isCs = map.value(QStringLiteral("isCs")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    moduleVisible = map.value(QStringLiteral("moduleVisible")).toString();
    csTelephone = map.value(QStringLiteral("csTelephone")).toString();
    csWorkTime = map.value(QStringLiteral("csWorkTime")).toString();
}
