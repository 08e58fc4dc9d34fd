#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>

// One row of the download records: an object's address and its local copy.
class FileRecord : public IMapConvertible
{
public:
    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;

    QString url;
    QString local;
};
