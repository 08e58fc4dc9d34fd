#include "business/api/ShortcutMenusBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ShortcutMenusBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void ShortcutMenusBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
