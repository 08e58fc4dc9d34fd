/*
 * Converts a push notice to and from a string-keyed map. Loading goes beyond copying: it also
 * derives values from what it has just read, so the order of its steps matters.
 */
#include "business/services/PushMessage.h"

#include "business/services/BeiJingTime.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

QVariantMap PushMessage::toMap() const
{
    // distinct and busiTypeNo need no entries of their own, because loadMap derives them again
    // from params and busiType.
    return {
        {QStringLiteral("seq"), seq},
        {QStringLiteral("type"), type},
        {QStringLiteral("busiType"), busiType},
        {QStringLiteral("title"), title},
        {QStringLiteral("content"), content},
        {QStringLiteral("params"), params},
        {QStringLiteral("createTime"), createTime},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("noticeType"), noticeType},
    };
}

void PushMessage::loadMap(const QVariantMap &map)
{
    // A missing key yields an invalid QVariant, which converts to an empty or zero value, so
    // loading into a used object clears these old fields; sourceMessage stays as it was.
    seq = map.value(QStringLiteral("seq")).toString();
    type = map.value(QStringLiteral("type")).toInt();
    busiType = map.value(QStringLiteral("busiType")).toString();
    title = map.value(QStringLiteral("title")).toString();
    content = map.value(QStringLiteral("content")).toString();
    // A QVariantList under this key fills contentList and leaves content empty, since QVariant
    // does not turn such a list into text.
    contentList = map.value(QStringLiteral("content")).toList();
    params = map.value(QStringLiteral("params")).toMap();
    const QString room = params.value(QStringLiteral("roomId")).toString();
    // Without a roomId nothing is inserted, so params gains no address built from an empty id.
    if (!room.isEmpty())
        params.insert(QStringLiteral("roomId"), KXUtils::getRoomJid(room, KXConfiger::instance()->getMucDomain()));
    // The server's texts name no zone: they are China time, as shown.
    createTime = BeiJingTime::fromServerTime(map.value(QStringLiteral("createTime")));
    icon = map.value(QStringLiteral("icon")).toString();
    noticeType = map.value(QStringLiteral("noticeType")).toInt();
    busiTypeNo = busiType.toInt();
    distinct = params.value(QStringLiteral("distinct")).toString();
}
