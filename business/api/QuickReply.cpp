#include "business/api/QuickReply.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuickReply::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("shortcut"), shortcut);
    map.insert(QStringLiteral("content"), content);
    map.insert(QStringLiteral("isDeleted"), isDeleted);
    map.insert(QStringLiteral("useCountLastMonth"), useCountLastMonth);
    map.insert(QStringLiteral("useCountCurrentMonth"), useCountCurrentMonth);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    return map;
}

void QuickReply::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    shortcut = map.value(QStringLiteral("shortcut")).toString();
    content = map.value(QStringLiteral("content")).toString();
    isDeleted = map.value(QStringLiteral("isDeleted")).toInt();
    useCountLastMonth = map.value(QStringLiteral("useCountLastMonth")).toInt();
    useCountCurrentMonth = map.value(QStringLiteral("useCountCurrentMonth")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
}
