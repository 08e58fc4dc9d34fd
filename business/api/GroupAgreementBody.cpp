#include "business/api/GroupAgreementBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupAgreementBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAgreement"), grpAgreement.toMap());
    return map;
}

void GroupAgreementBody::loadMap(const QVariantMap &map)
{
    grpAgreement.loadMap(map.value(QStringLiteral("grpAgreement")).toMap());
}
