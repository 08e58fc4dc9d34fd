/*
 * Converts a ShortcutMenu to and from a QVariantMap through one key table.
 */
#include "business/api/ShortcutMenu.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Icon and link each come as an app and a pc variant with a row apiece. No row falls back on its
// counterpart, so a map must name both to set both.
const RecordKeys<ShortcutMenu> kShortcutMenuKeys = {
    {"id", &ShortcutMenu::id},
    {"code", &ShortcutMenu::code},
    {"name", &ShortcutMenu::name},
    {"appIcon", &ShortcutMenu::appIcon},
    {"pcIcon", &ShortcutMenu::pcIcon},
    {"appLink", &ShortcutMenu::appLink},
    {"pcLink", &ShortcutMenu::pcLink},
    {"describe", &ShortcutMenu::describe},
    {"type", &ShortcutMenu::type},
    {"bindTools", &ShortcutMenu::bindTools},
    {"createTime", &ShortcutMenu::createTime},
    {"updateTime", &ShortcutMenu::updateTime},
};
} // namespace

QVariantMap ShortcutMenu::toMap() const
{
    return kShortcutMenuKeys.toMap(*this);
}

void ShortcutMenu::loadMap(const QVariantMap &map)
{
    kShortcutMenuKeys.load(map, *this);
}
