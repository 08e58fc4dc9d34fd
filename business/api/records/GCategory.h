/*
 * Value record for a category with its code, name and stand codes and names, convertible to and
 * from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GCategory : public IMapConvertible
{
    QString gcategoryCode;
    QString gcategoryName;
    int id = 0;
    QString standCodes;
    QString standNames;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
