/*
 * Holds one LatestNews record; hasNewMsg is an int and now is a 64-bit number.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct LatestNews : public IMapConvertible
{
    int hasNewMsg = 0;
    qint64 now = 0;
    QString title;
    QString author;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
