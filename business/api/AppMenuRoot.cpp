#include "business/api/AppMenuRoot.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AppMenuRoot::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("appBottom"), RecordConvert::toVariantList(appBottom));
    map.insert(QStringLiteral("pcLeft"), RecordConvert::toVariantList(pcLeft));
    map.insert(QStringLiteral("tops"), RecordConvert::toVariantList(tops));
    return map;
}

void AppMenuRoot::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(appBottom, map.value(QStringLiteral("appBottom")));
    RecordConvert::appendFrom(pcLeft, map.value(QStringLiteral("pcLeft")));
    RecordConvert::appendFrom(tops, map.value(QStringLiteral("tops")));
}
