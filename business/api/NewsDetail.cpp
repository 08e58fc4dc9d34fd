#include "business/api/NewsDetail.h"

#include "business/api/RecordConvert_p.h"

QVariantMap NewsDetail::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("aID"), aID);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("isCollect"), isCollect);
    map.insert(QStringLiteral("aOrganAbbr"), aOrganAbbr);
    map.insert(QStringLiteral("cID"), cID);
    map.insert(QStringLiteral("cName"), cName);
    map.insert(QStringLiteral("organActivityAppends"), RecordConvert::toVariantList(organActivityAppends));
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("content"), content);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("isOpen"), isOpen);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("groups"), groups);
    map.insert(QStringLiteral("forwardID"), forwardID);
    map.insert(QStringLiteral("forward"), forward);
    map.insert(QStringLiteral("isDelete"), isDelete);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("aorganID"), aorganID);
    map.insert(QStringLiteral("encryption"), encryption);
    map.insert(QStringLiteral("stime"), QVariant(qlonglong(stime)));
    map.insert(QStringLiteral("etime"), QVariant(qlonglong(etime)));
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("visibleRang"), visibleRang);
    return map;
}

void NewsDetail::loadMap(const QVariantMap &map)
{
    aID = map.value(QStringLiteral("aID")).toInt();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    isCollect = map.value(QStringLiteral("isCollect")).toInt();
    aOrganAbbr = map.value(QStringLiteral("aOrganAbbr")).toString();
    cID = map.value(QStringLiteral("cID")).toInt();
    cName = map.value(QStringLiteral("cName")).toString();
    RecordConvert::appendFrom(organActivityAppends, map.value(QStringLiteral("organActivityAppends")));
    id = map.value(QStringLiteral("id")).toInt();
    title = map.value(QStringLiteral("title")).toString();
    organID = map.value(QStringLiteral("organID")).toInt();
    content = map.value(QStringLiteral("content")).toString();
    status = map.value(QStringLiteral("status")).toInt();
    isOpen = map.value(QStringLiteral("isOpen")).toInt();
    type = map.value(QStringLiteral("type")).toInt();
    groups = map.value(QStringLiteral("groups")).toString();
    forwardID = map.value(QStringLiteral("forwardID")).toInt();
    forward = map.value(QStringLiteral("forward")).toInt();
    isDelete = map.value(QStringLiteral("isDelete")).toInt();
    sort = map.value(QStringLiteral("sort")).toInt();
    aorganID = map.value(QStringLiteral("aorganID")).toInt();
    encryption = map.value(QStringLiteral("encryption")).toInt();
    stime = map.value(QStringLiteral("stime")).toLongLong();
    etime = map.value(QStringLiteral("etime")).toLongLong();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    visibleRang = map.value(QStringLiteral("visibleRang")).toInt();
}
