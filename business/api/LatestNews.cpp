#include "business/api/LatestNews.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LatestNews::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("hasNewMsg"), hasNewMsg);
    map.insert(QStringLiteral("now"), QVariant(qlonglong(now)));
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("author"), author);
    return map;
}

void LatestNews::loadMap(const QVariantMap &map)
{
    hasNewMsg = map.value(QStringLiteral("hasNewMsg")).toInt();
    now = map.value(QStringLiteral("now")).toLongLong();
    title = map.value(QStringLiteral("title")).toString();
    author = map.value(QStringLiteral("author")).toString();
}
