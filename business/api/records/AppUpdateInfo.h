#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct AppUpdateInfo : public IMapConvertible
{
    QString versionname;
    QString downloadpath;
    QString partdownloadpath;
    QString description;
    int isforcible = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
