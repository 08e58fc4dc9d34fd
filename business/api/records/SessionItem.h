#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// extPart1 and extPart2 are the first two parts of a comma-separated "ext";
// requestedId is set by the session look-up, never converted.
struct SessionItem : public IMapConvertible
{
    QString logo;
    QString name;
    QString abbr;
    QString sessionKey;
    QString ext;
    QString extPart1;
    QString extPart2;
    QString buid;
    QString requestedId;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
