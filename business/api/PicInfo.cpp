#include "business/api/PicInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap PicInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("caption"), caption);
    map.insert(QStringLiteral("picId"), picId);
    map.insert(QStringLiteral("picName"), picName);
    map.insert(QStringLiteral("picNo"), picNo);
    map.insert(QStringLiteral("picPath"), picPath);
    map.insert(QStringLiteral("title"), title);
    return map;
}

void PicInfo::loadMap(const QVariantMap &map)
{
    caption = map.value(QStringLiteral("caption")).toString();
    picId = map.value(QStringLiteral("picId")).toInt();
    picName = map.value(QStringLiteral("picName")).toString();
    picNo = map.value(QStringLiteral("picNo")).toInt();
    picPath = map.value(QStringLiteral("picPath")).toString();
    title = map.value(QStringLiteral("title")).toString();
}
