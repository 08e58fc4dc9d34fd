/*
 * Declares the top record of the tools menu tree.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ToolsMenuType.h"

#include <QList>
#include <QVariantMap>

struct ToolsMenuBody : public IMapConvertible
{
    /* Each type in turn holds its own list of tools. */
    QList<ToolsMenuType> toolsTypeList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
