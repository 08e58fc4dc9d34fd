#include "business/api/InquiryInfoBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap InquiryInfoBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void InquiryInfoBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
