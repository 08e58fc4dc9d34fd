#include "business/api/AccountInfoBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AccountInfoBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("pinfo"), RecordConvert::toVariantList(pinfo));
    map.insert(QStringLiteral("rinfo"), RecordConvert::toVariantList(rinfo));
    return map;
}

void AccountInfoBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(pinfo, map.value(QStringLiteral("pinfo")));
    RecordConvert::appendFrom(rinfo, map.value(QStringLiteral("rinfo")));
}
