#include "business/api/MsgCollectProject.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MsgCollectProject::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("remarks"), remarks);
    map.insert(QStringLiteral("projectNo"), projectNo);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void MsgCollectProject::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    remarks = map.value(QStringLiteral("remarks")).toString();
    projectNo = map.value(QStringLiteral("projectNo")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
