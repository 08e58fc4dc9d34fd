/*
 * Converts three menu lists to and from a QVariantMap with one key table for both directions; the
 * keys of a single entry belong to AppMenu.
 */
#include "business/api/records/AppMenuRoot.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<AppMenuRoot> kAppMenuRootKeys = {
    {QStringLiteral("appBottom"), &AppMenuRoot::appBottom},
    {QStringLiteral("pcLeft"), &AppMenuRoot::pcLeft},
    {QStringLiteral("tops"), &AppMenuRoot::tops},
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
