/*
 * Declares a record that joins one BusiGroupAd, held by value, with the list of files that goes
 * with it.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BusiGroupAd.h"
#include "business/api/records/BusiGroupAdFiles.h"

#include <QList>
#include <QVariantMap>

struct BusiGroupAdBody : public IMapConvertible
{
    BusiGroupAd grpAd;
    QList<BusiGroupAdFiles> files;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
