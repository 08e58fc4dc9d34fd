/*
 * Envelope around a list of ProjectFile records, empty until filled, convertible as one
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ProjectFile.h"

#include <QList>
#include <QVariantMap>

struct ProjectFilesBody : public IMapConvertible
{
    QList<ProjectFile> projectFiles;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
