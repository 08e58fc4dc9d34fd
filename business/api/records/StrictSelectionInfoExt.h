/*
 * Declares the inner record that StrictSelectionInfo carries.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct StrictSelectionInfoExt : public IMapConvertible
{
    QString organName;
    int strictSelection = 0;
    /* Kept as text, so it must be converted before any arithmetic. */
    QString baseDeposit;
    QString scope;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
