/*
 * Declares a body that owns its announcements by value; a fresh object has an empty list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AnnouncementInfo.h"

#include <QList>
#include <QVariantMap>

struct AnnouncementBody : public IMapConvertible
{
    QList<AnnouncementInfo> announcements;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
