/*
 * Converts a body holding one list, using the shared "list" table instantiated for this type.
 */
#include "business/api/ShortcutMenusBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap ShortcutMenusBody::toMap() const
{
    return kListKeys<ShortcutMenusBody>.toMap(*this);
}

void ShortcutMenusBody::loadMap(const QVariantMap &map)
{
    kListKeys<ShortcutMenusBody>.load(map, *this);
}
