/*
 * Declares a plain area record that converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct AreaInfo : public IMapConvertible
{
    int grade = 0;
    int id = 0;
    QString language;
    QString name;
    /* Starts at 0, so an unfilled record looks the same as one whose value is 0. */
    int parentID = 0;
    QString path;
    int tradeType = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
