/*
 * Value record for one member label: a name with two numbers, convertible to a map and back.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GroupMemberLable : public IMapConvertible
{
    int id = 0;
    QString labelName;
    int type = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
