#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ImBuddy.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct ImBuddysBody : public IMapConvertible
{
    QList<ImBuddy> imBuddys;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
