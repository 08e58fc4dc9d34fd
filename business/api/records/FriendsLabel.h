/*
 * Value record linking a label, by id, name and type, to a pair of organ ids, with map conversion
 * both ways.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct FriendsLabel : public IMapConvertible
{
    int id = 0;
    int organID = 0;
    int friendOrganID = 0;
    int labelID = 0;
    QString labelName;
    QString labelType;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
