/*
 * Declares the user record that UserBody carries, a flat set of values without nested records.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct UserInfo : public IMapConvertible
{
    /* Numbers here have an explicit 0, since plain int members would otherwise start with
       indeterminate values. The strings need none, as a QString starts out null. */
    int id = 0;
    QString userName;
    QString passWord;
    QString bindPhone;
    int organID = 0;
    QString avatar;
    int isMain = 0;
    int status = 0;
    int isDelete = 0;
    QString staffName;
    QString birthday;
    int gender = 0;
    QString remarks;
    QString qq;
    QString email;
    QString weChat;
    QString bnsNo;
    QString jid;
    QString organName;
    QString telephone;
    QString nickName;
    QString buID;
    int isStaticNode = 0;
    QString invitationCode;
    int workStatus = 0;
    QString invitationInfo;
    int simple = 0;
    QString pinYin;
    /* 64-bit, unlike the other numbers in this record. */
    qint64 loginTime = 0;
    int pcOnline = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
