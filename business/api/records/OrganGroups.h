/*
 * Describes one group with its counters, its members and its audit fields, convertible to and from
 * a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct OrganGroups : public IMapConvertible
{
    /* The counts are stored values with keys of their own and are not derived from
       groupMembers.size(). */
    int memberCount = 0;
    int offlineCount = 0;
    int collectCount = 0;
    QList<FriendInfo> groupMembers;
    int id = 0;
    int organID = 0;
    int sort = 0;
    QString groupName;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    int defaulted = 0;
    QString groupCode;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
