/*
 * Envelope around a list of QuickReply records, empty until filled, convertible as one
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/QuickReply.h"

#include <QList>
#include <QVariantMap>

struct QuickReplyBody : public IMapConvertible
{
    QList<QuickReply> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
