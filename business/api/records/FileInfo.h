/*
 * Describes one file by name, path, size and type, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct FileInfo : public IMapConvertible
{
    QString fileSuffix;
    QString fileName;
    QString filePath;
    int sort = 0;
    int fileSize = 0;
    QString fileType;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
