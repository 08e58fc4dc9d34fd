/*
 * Declares a plain version record that converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct AppVersionInfo : public IMapConvertible
{
    /* The one member whose row in the key table has the Low32 option, so keep the two in step if
       this type changes. */
    int id = 0;
    int versionCode = 0;
    QString versionName;
    QString downloadPath;
    QString partDownloadPath;
    QString appCode;
    int packageSize = 0;
    int isForcible = 0;
    int isPatch = 0;
    QString description;
    QString oriImgPath;
    QString thumbImgPath;
    int status = 0;
    QString rule;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
