#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ImInfo.h"
#include "business/api/records/OssInfo.h"

#include <QString>
#include <QVariantMap>

// csTelephone and csWorkTime are read from the reply but never written back.
struct ConfigBody : public IMapConvertible
{
    ImInfo im;
    OssInfo oss;
    QString helpCenterUrl;
    QString csTelephone;
    QString csWorkTime;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
