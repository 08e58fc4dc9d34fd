#include "business/api/GroupAgreement.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupAgreement::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("content"), content);
    map.insert(QStringLiteral("versionNo"), versionNo);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("status"), status);
    return map;
}

void GroupAgreement::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    title = map.value(QStringLiteral("title")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    content = map.value(QStringLiteral("content")).toString();
    versionNo = map.value(QStringLiteral("versionNo")).toInt();
    type = map.value(QStringLiteral("type")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
}
