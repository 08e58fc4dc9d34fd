/*
 * Value record for one friend request, with zero defaults for its numbers so a fresh object has
 * defined contents.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct FriendRequest : public IMapConvertible
{
    int id = 0;
    int objectID = 0;
    QString objectName;
    int status = 0;
    QString logoPath;
    /* 64-bit, so values above 2147483647 fit. */
    qint64 createTime = 0;
    QString mark;
    /* Text here, whereas FriendInfo::type is an int. */
    QString type;
    int tradeRelation = 0;
    QString organTypes;
    int isCertified = 0;
    int strictSelection = 0;
    int mode = 0;
    QString organAbbr;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
