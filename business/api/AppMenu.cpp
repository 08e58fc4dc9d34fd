/*
 * Converts a menu entry to and from a QVariantMap, with one constant key table serving both
 * directions.
 */
#include "business/api/AppMenu.h"

#include "business/api/RecordKeys_p.h"

namespace {
// A crossed pair, such as appIcon with pcIcon, would survive a round trip through toMap and
// loadMap unnoticed, because both use this table.
const RecordKeys<AppMenu> kAppMenuKeys = {
    {"mode", &AppMenu::mode},
    {"grpId", &AppMenu::grpId},
    {"grpSkip", &AppMenu::grpSkip},
    {"toolsAppLink", &AppMenu::toolsAppLink},
    {"toolsPcLink", &AppMenu::toolsPcLink},
    {"id", &AppMenu::id},
    {"code", &AppMenu::code},
    {"name", &AppMenu::name},
    {"appIcon", &AppMenu::appIcon},
    {"pcIcon", &AppMenu::pcIcon},
    {"appLink", &AppMenu::appLink},
    {"pcLink", &AppMenu::pcLink},
    {"describe", &AppMenu::describe},
    {"type", &AppMenu::type},
    {"bindTools", &AppMenu::bindTools},
    {"createTime", &AppMenu::createTime},
    {"updateTime", &AppMenu::updateTime},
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
