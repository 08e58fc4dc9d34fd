/*
 * Maps a menu entry to and from a QVariantMap through a single table of keys and member pointers.
 * toMap() reads the members through it and loadMap() writes them, so the two directions cannot
 * drift apart in spelling.
 */
#include "business/api/records/AppMenu.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// QVariantMap keys are case-sensitive, so grpId and grpID would be two different entries.
const RecordKeys<AppMenu> kAppMenuKeys = {
    {QStringLiteral("mode"), &AppMenu::mode},
    {QStringLiteral("grpId"), &AppMenu::grpId},
    {QStringLiteral("grpSkip"), &AppMenu::grpSkip},
    {QStringLiteral("toolsAppLink"), &AppMenu::toolsAppLink},
    {QStringLiteral("toolsPcLink"), &AppMenu::toolsPcLink},
    {QStringLiteral("id"), &AppMenu::id},
    {QStringLiteral("code"), &AppMenu::code},
    {QStringLiteral("name"), &AppMenu::name},
    {QStringLiteral("appIcon"), &AppMenu::appIcon},
    {QStringLiteral("pcIcon"), &AppMenu::pcIcon},
    {QStringLiteral("appLink"), &AppMenu::appLink},
    {QStringLiteral("pcLink"), &AppMenu::pcLink},
    {QStringLiteral("describe"), &AppMenu::describe},
    {QStringLiteral("type"), &AppMenu::type},
    {QStringLiteral("bindTools"), &AppMenu::bindTools},
    {QStringLiteral("createTime"), &AppMenu::createTime},
    {QStringLiteral("updateTime"), &AppMenu::updateTime},
};
} // namespace

QVariantMap AppMenu::toMap() const
{
    return kAppMenuKeys.toMap(*this);
}

void AppMenu::loadMap(const QVariantMap &map)
{
    kAppMenuKeys.load(map, *this);
}
