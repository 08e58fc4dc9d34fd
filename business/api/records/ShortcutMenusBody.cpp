/*
 * Converts a list of shortcut menus to and from a map, using the shared kListKeys template instead
 * of a table of its own.
 */
#include "business/api/records/ShortcutMenusBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap ShortcutMenusBody::toMap() const
{
    return kListKeys<ShortcutMenusBody>.toMap(*this);
}

void ShortcutMenusBody::loadMap(const QVariantMap &map)
{
    kListKeys<ShortcutMenusBody>.load(map, *this);
}
