#include "business/api/UserInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap UserInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("userName"), userName);
    map.insert(QStringLiteral("passWord"), passWord);
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("avatar"), avatar);
    map.insert(QStringLiteral("isMain"), isMain);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("isDelete"), isDelete);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("birthday"), birthday);
    map.insert(QStringLiteral("gender"), gender);
    map.insert(QStringLiteral("remarks"), remarks);
    map.insert(QStringLiteral("qq"), qq);
    map.insert(QStringLiteral("email"), email);
    map.insert(QStringLiteral("weChat"), weChat);
    map.insert(QStringLiteral("bnsNo"), bnsNo);
    map.insert(QStringLiteral("jid"), jid);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("buID"), buID);
    map.insert(QStringLiteral("isStaticNode"), isStaticNode);
    map.insert(QStringLiteral("invitationCode"), invitationCode);
    map.insert(QStringLiteral("workStatus"), workStatus);
    map.insert(QStringLiteral("invitationInfo"), invitationInfo);
    map.insert(QStringLiteral("simple"), simple);
    map.insert(QStringLiteral("pinYin"), pinYin);
    map.insert(QStringLiteral("loginTime"), QVariant(qlonglong(loginTime)));
    map.insert(QStringLiteral("pcOnline"), pcOnline);
    return map;
}

void UserInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    userName = map.value(QStringLiteral("userName")).toString();
    passWord = map.value(QStringLiteral("passWord")).toString();
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    organID = map.value(QStringLiteral("organID")).toInt();
    avatar = map.value(QStringLiteral("avatar")).toString();
    isMain = map.value(QStringLiteral("isMain")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    isDelete = map.value(QStringLiteral("isDelete")).toInt();
    staffName = map.value(QStringLiteral("staffName")).toString();
    birthday = map.value(QStringLiteral("birthday")).toString();
    gender = map.value(QStringLiteral("gender")).toInt();
    remarks = map.value(QStringLiteral("remarks")).toString();
    qq = map.value(QStringLiteral("qq")).toString();
    email = map.value(QStringLiteral("email")).toString();
    weChat = map.value(QStringLiteral("weChat")).toString();
    bnsNo = map.value(QStringLiteral("bnsNo")).toString();
    jid = map.value(QStringLiteral("jid")).toString();
    organName = map.value(QStringLiteral("organName")).toString();
    telephone = map.value(QStringLiteral("telephone")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    buID = map.value(QStringLiteral("buID")).toString();
    isStaticNode = map.value(QStringLiteral("isStaticNode")).toInt();
    invitationCode = map.value(QStringLiteral("invitationCode")).toString();
    workStatus = map.value(QStringLiteral("workStatus")).toInt();
    invitationInfo = map.value(QStringLiteral("invitationInfo")).toString();
    simple = map.value(QStringLiteral("simple")).toInt();
    pinYin = map.value(QStringLiteral("pinYin")).toString();
    loginTime = map.value(QStringLiteral("loginTime")).toLongLong();
    pcOnline = map.value(QStringLiteral("pcOnline")).toInt();
}
