/*
 * Wraps the grpAgreements list in a map with that one key, converting the entries through
 * RecordConvert both ways.
 */
#include "business/api/GroupAgreementsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupAgreementsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAgreements"), RecordConvert::toVariantList(grpAgreements));
    return map;
}

void GroupAgreementsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(grpAgreements, map.value(QStringLiteral("grpAgreements")));
}
