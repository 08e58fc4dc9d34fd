/*
 * Holds one IndustryCategory record, the element type of IndustryCategoryBody's list; its ids
 * start at 0.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct IndustryCategory : public IMapConvertible
{
    int id = 0;
    int indId = 0;
    int familyId = 0;
    QString className;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
