#include "business/api/LabelMember.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LabelMember::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("labelOrganID"), labelOrganID);
    map.insert(QStringLiteral("labelId"), labelId);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    return map;
}

void LabelMember::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    organName = map.value(QStringLiteral("organName")).toString();
    labelOrganID = map.value(QStringLiteral("labelOrganID")).toString();
    labelId = map.value(QStringLiteral("labelId")).toString();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
}
