/*
 * Wraps several MsgCollectProject records as one convertible body; a fresh instance holds an empty
 * list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/MsgCollectProject.h"

#include <QList>
#include <QVariantMap>

struct MsgCollectProjects : public IMapConvertible
{
    QList<MsgCollectProject> projects;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
