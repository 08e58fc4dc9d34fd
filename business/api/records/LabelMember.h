/*
 * Holds one LabelMember record; id is an int, but labelOrganID and labelId are text.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct LabelMember : public IMapConvertible
{
    int id = 0;
    QString organAbbr;
    QString organName;
    QString labelOrganID;
    QString labelId;
    int strictSelection = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
