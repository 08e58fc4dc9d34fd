/*
 * Holds numeric ids and a creation time, all zero until set, with conversion to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct OrganGroupInfo : public IMapConvertible
{
    int id = 0;
    int groupID = 0;
    int organID = 0;
    int createUID = 0;
    qint64 createTime = 0;
    int unionID = 0;
    int groupOrganID = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
