/*
 * Declares the record that wraps a list of ShortcutMenu entries.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ShortcutMenu.h"

#include <QList>
#include <QVariantMap>

struct ShortcutMenusBody : public IMapConvertible
{
    /* Elements are held by value, each converting through its own key table. */
    QList<ShortcutMenu> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
