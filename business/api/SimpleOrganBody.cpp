#include "business/api/SimpleOrganBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SimpleOrganBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organs"), RecordConvert::toVariantList(organs));
    map.insert(QStringLiteral("total"), total);
    map.insert(QStringLiteral("beginnum"), beginnum);
    return map;
}

void SimpleOrganBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organs, map.value(QStringLiteral("organs")));
    total = map.value(QStringLiteral("total")).toInt();
    beginnum = map.value(QStringLiteral("beginnum")).toInt();
}
