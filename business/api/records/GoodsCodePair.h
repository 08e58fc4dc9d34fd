#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct GoodsCodePair : public IMapConvertible
{
    int excelid = 0;
    QString goodSysCode;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
