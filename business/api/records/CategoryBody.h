/*
 * Declares an envelope record around a list of CIndustryList entries, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/CIndustryList.h"

#include <QList>
#include <QVariantMap>

struct CategoryBody : public IMapConvertible
{
    QList<CIndustryList> industryList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
