/*
 * Describes one photo by id, organ, type and two path texts, with numeric flags, convertible to
 * and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrganPhotoInfo : public IMapConvertible
{
    int id = 0;
    int organID = 0;
    int photoType = 0;
    QString path;
    QString thumbPath;
    int isDelete = 0;
    int isCloud = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
