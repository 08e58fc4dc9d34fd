/*
 * Declares a flat record with an organ, its group and a selection value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct SimpleOrgan : public IMapConvertible
{
    int id = 0;
    QString organName;
    QString organAbbr;
    int grpId = 0;
    QString grpName;
    QString grpAbbr;
    /* Kept as int, so values other than 0 and 1 are not lost. */
    int strictSelection = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
