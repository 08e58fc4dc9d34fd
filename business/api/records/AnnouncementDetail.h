/*
 * Declares a wrapper around one announcement, held by value, so it exists even before anything is
 * loaded.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AnnouncementInfo.h"

#include <QVariantMap>

// loadMap() reads "announcement"; toMap() writes "announcements".
struct AnnouncementDetail : public IMapConvertible
{
    AnnouncementInfo announcement;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
