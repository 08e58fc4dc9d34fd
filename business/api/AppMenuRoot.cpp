/*
 * Converts the menu groups appBottom, pcLeft and tops to and from a QVariantMap through one key
 * table shared by both directions.
 */
#include "business/api/AppMenuRoot.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<AppMenuRoot> kAppMenuRootKeys = {
    {"appBottom", &AppMenuRoot::appBottom},
    {"pcLeft", &AppMenuRoot::pcLeft},
    {"tops", &AppMenuRoot::tops},
};
} // namespace

QVariantMap AppMenuRoot::toMap() const
{
    return kAppMenuRootKeys.toMap(*this);
}

void AppMenuRoot::loadMap(const QVariantMap &map)
{
    kAppMenuRootKeys.load(map, *this);
}
