/*
 * Holds one reply text with its shortcut and two monthly use counts, convertible to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct QuickReply : public IMapConvertible
{
    int id = 0;
    QString shortcut;
    QString content;
    int isDeleted = 0;
    int useCountLastMonth = 0;
    int useCountCurrentMonth = 0;
    qint64 createTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
