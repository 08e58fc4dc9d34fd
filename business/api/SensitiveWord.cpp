#include "business/api/SensitiveWord.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SensitiveWord::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QVariant(qlonglong(id)));
    map.insert(QStringLiteral("sensitiveWord"), sensitiveWord);
    map.insert(QStringLiteral("prompt"), prompt);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    return map;
}

void SensitiveWord::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toLongLong();
    sensitiveWord = map.value(QStringLiteral("sensitiveWord")).toString();
    prompt = map.value(QStringLiteral("prompt")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
}
