#include "business/api/QuoteDetBase.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuoteDetBase::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("groupBill"), RecordConvert::toVariantList(groupBill));
    map.insert(QStringLiteral("fileList"), RecordConvert::toVariantList(fileList));
    map.insert(QStringLiteral("description"), description);
    map.insert(QStringLiteral("timeout"), timeout);
    return map;
}

void QuoteDetBase::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(groupBill, map.value(QStringLiteral("groupBill")));
    RecordConvert::appendFrom(fileList, map.value(QStringLiteral("fileList")));
    description = map.value(QStringLiteral("description")).toString();
    timeout = map.value(QStringLiteral("timeout")).toInt();
}
