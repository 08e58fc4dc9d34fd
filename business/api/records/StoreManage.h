#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

// loadMap() takes id from "organId" of the reply; toMap() writes it as "id".
struct StoreManage : public IMapConvertible
{
    int id = 0;
    int status = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
