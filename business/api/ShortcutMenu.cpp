#include "business/api/ShortcutMenu.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ShortcutMenu::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("appIcon"), appIcon);
    map.insert(QStringLiteral("pcIcon"), pcIcon);
    map.insert(QStringLiteral("appLink"), appLink);
    map.insert(QStringLiteral("pcLink"), pcLink);
    map.insert(QStringLiteral("describe"), describe);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("bindTools"), bindTools);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void ShortcutMenu::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    code = map.value(QStringLiteral("code")).toString();
    name = map.value(QStringLiteral("name")).toString();
    appIcon = map.value(QStringLiteral("appIcon")).toString();
    pcIcon = map.value(QStringLiteral("pcIcon")).toString();
    appLink = map.value(QStringLiteral("appLink")).toString();
    pcLink = map.value(QStringLiteral("pcLink")).toString();
    describe = map.value(QStringLiteral("describe")).toString();
    type = map.value(QStringLiteral("type")).toInt();
    bindTools = map.value(QStringLiteral("bindTools")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
