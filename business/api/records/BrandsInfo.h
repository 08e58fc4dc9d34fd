/*
 * Declares a plain brand record, with brandId starting at 0 and its strings empty.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct BrandsInfo : public IMapConvertible
{
    QString EName;
    int brandId = 0;
    QString brandLogo;
    QString name;
    QString pyf;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
