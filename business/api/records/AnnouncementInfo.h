/*
 * Declares a plain announcement record, with numbers starting at 0 and strings empty, that
 * converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct AnnouncementInfo : public IMapConvertible
{
    int id = 0;
    QString title;
    int sort = 0;
    int isEffective = 0;
    int isDeleted = 0;
    /* 64-bit, because an int stops at 2147483647. */
    qint64 startTime = 0;
    qint64 endTime = 0;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    QString content;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
