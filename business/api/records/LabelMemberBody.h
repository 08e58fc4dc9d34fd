/*
 * Wraps a list of LabelMember records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/LabelMember.h"

#include <QList>
#include <QVariantMap>

struct LabelMemberBody : public IMapConvertible
{
    QList<LabelMember> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
