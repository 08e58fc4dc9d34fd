/*
 * Holds the keys, bucket, endpoint and token for object storage, convertible to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OssInfo : public IMapConvertible
{
    qint64 serverDateTime = 0;
    qint64 suggestCacheTime = 0;
    QString accessKeyId;
    QString accessKeySecret;
    QString bucketName;
    QString endpoint;
    /* A text, unlike serverDateTime, so it must be parsed before the two can be compared. */
    QString expiration;
    QString imgServer;
    QString securityToken;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
