#include "business/api/LabelMemberBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LabelMemberBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void LabelMemberBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
