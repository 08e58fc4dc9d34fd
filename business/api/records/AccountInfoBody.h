/*
 * Declares a body with two lists of the same record type, told apart only by member name.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AccountInfo.h"

#include <QList>
#include <QVariantMap>

struct AccountInfoBody : public IMapConvertible
{
    QList<AccountInfo> pinfo;
    QList<AccountInfo> rinfo;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
