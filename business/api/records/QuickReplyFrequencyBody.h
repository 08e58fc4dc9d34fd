/*
 * Envelope around a list of id and count pairs, convertible to and from a QVariantMap as one
 * object.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/QuickReplyFrequency.h"

#include <QList>
#include <QVariantMap>

struct QuickReplyFrequencyBody : public IMapConvertible
{
    QList<QuickReplyFrequency> replyList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
