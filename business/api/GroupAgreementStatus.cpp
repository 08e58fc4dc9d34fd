#include "business/api/GroupAgreementStatus.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupAgreementStatus::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("msg"), msg);
    map.insert(QStringLiteral("agreement"), agreement);
    map.insert(QStringLiteral("id"), id);
    return map;
}

void GroupAgreementStatus::loadMap(const QVariantMap &map)
{
    status = map.value(QStringLiteral("status")).toInt();
    msg = map.value(QStringLiteral("msg")).toString();
    agreement = map.value(QStringLiteral("agreement")).toInt();
    id = map.value(QStringLiteral("id")).toInt();
}
