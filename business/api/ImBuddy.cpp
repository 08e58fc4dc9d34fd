#include "business/api/ImBuddy.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ImBuddy::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("imBuddyType"), imBuddyType);
    map.insert(QStringLiteral("owner_id"), owner_id);
    map.insert(QStringLiteral("buddy_id"), buddy_id);
    map.insert(QStringLiteral("guid"), guid);
    map.insert(QStringLiteral("room_jid"), room_jid);
    map.insert(QStringLiteral("bjid"), bjid);
    map.insert(QStringLiteral("bname"), bname);
    map.insert(QStringLiteral("msg"), msg);
    map.insert(QStringLiteral("ts"), ts);
    map.insert(QStringLiteral("photo_type"), photo_type);
    map.insert(QStringLiteral("photo_aliyunkey"), photo_aliyunkey);
    map.insert(QStringLiteral("join_date"), join_date);
    map.insert(QStringLiteral("photo_path"), photo_path);
    return map;
}

void ImBuddy::loadMap(const QVariantMap &map)
{
    imBuddyType = map.value(QStringLiteral("imBuddyType")).toString();
    owner_id = map.value(QStringLiteral("owner_id")).toString();
    buddy_id = map.value(QStringLiteral("buddy_id")).toString();
    guid = map.value(QStringLiteral("guid")).toString();
    room_jid = map.value(QStringLiteral("room_jid")).toString();
    bjid = map.value(QStringLiteral("bjid")).toString();
    bname = map.value(QStringLiteral("bname")).toString();
    msg = map.value(QStringLiteral("msg")).toString();
    ts = map.value(QStringLiteral("ts")).toString();
    photo_type = map.value(QStringLiteral("photo_type")).toString();
    photo_aliyunkey = map.value(QStringLiteral("photo_aliyunkey")).toString();
    join_date = map.value(QStringLiteral("join_date")).toString();
    photo_path = map.value(QStringLiteral("photo_path")).toString();
}
