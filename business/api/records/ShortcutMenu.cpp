/*
 * Converts a ShortcutMenu to a QVariantMap and back. Both directions go through the one key table
 * below, so toMap() and loadMap() cannot drift apart in their key names.
 */
#include "business/api/records/ShortcutMenu.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A new field needs a row here as well as a member. The compiler checks the member pointers but
// not the key strings, so a misspelled key still builds.
const RecordKeys<ShortcutMenu> kShortcutMenuKeys = {
    {QStringLiteral("id"), &ShortcutMenu::id},
    {QStringLiteral("code"), &ShortcutMenu::code},
    {QStringLiteral("name"), &ShortcutMenu::name},
    {QStringLiteral("appIcon"), &ShortcutMenu::appIcon},
    {QStringLiteral("pcIcon"), &ShortcutMenu::pcIcon},
    {QStringLiteral("appLink"), &ShortcutMenu::appLink},
    {QStringLiteral("pcLink"), &ShortcutMenu::pcLink},
    {QStringLiteral("describe"), &ShortcutMenu::describe},
    {QStringLiteral("type"), &ShortcutMenu::type},
    {QStringLiteral("bindTools"), &ShortcutMenu::bindTools},
    {QStringLiteral("createTime"), &ShortcutMenu::createTime},
    {QStringLiteral("updateTime"), &ShortcutMenu::updateTime},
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
