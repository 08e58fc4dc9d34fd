/*
 * Wraps a list of InquiryInfo records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/InquiryInfo.h"

#include <QList>
#include <QVariantMap>

struct InquiryInfoBody : public IMapConvertible
{
    QList<InquiryInfo> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
