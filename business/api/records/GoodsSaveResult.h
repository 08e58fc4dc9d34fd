#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GoodsCodePair.h"
#include "business/api/records/GoodsSaveError.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct GoodsSaveResult : public IMapConvertible
{
    QList<GoodsCodePair> sysCodeList;
    QList<GoodsSaveError> errGoodsList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
