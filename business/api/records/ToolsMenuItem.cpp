/*
 * Converts one tool of the tools menu, the innermost level of the tree, to and from a QVariantMap.
 * A single key table serves toMap() and loadMap(), and no row limits its key to one direction.
 */
#include "business/api/records/ToolsMenuItem.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Rows are bound by member pointer, so their order need not follow the struct. Two rows with
// swapped members of the same type, such as icon and link, would still compile and would mix up
// the values without any error.
const RecordKeys<ToolsMenuItem> kToolsMenuItemKeys = {
    {QStringLiteral("id"), &ToolsMenuItem::id},
    {QStringLiteral("toolsName"), &ToolsMenuItem::toolsName},
    {QStringLiteral("toolsCode"), &ToolsMenuItem::toolsCode},
    {QStringLiteral("icon"), &ToolsMenuItem::icon},
    {QStringLiteral("link"), &ToolsMenuItem::link},
    {QStringLiteral("typeCode"), &ToolsMenuItem::typeCode},
    {QStringLiteral("isFixed"), &ToolsMenuItem::isFixed},
    {QStringLiteral("isHandleLimit"), &ToolsMenuItem::isHandleLimit},
    {QStringLiteral("isOrganLimit"), &ToolsMenuItem::isOrganLimit},
    {QStringLiteral("isEmployeeLimit"), &ToolsMenuItem::isEmployeeLimit},
    {QStringLiteral("isFollowType"), &ToolsMenuItem::isFollowType},
    {QStringLiteral("isSimple"), &ToolsMenuItem::isSimple},
    {QStringLiteral("exclude"), &ToolsMenuItem::exclude},
    {QStringLiteral("sort"), &ToolsMenuItem::sort},
    {QStringLiteral("explain"), &ToolsMenuItem::explain},
    {QStringLiteral("describe"), &ToolsMenuItem::describe},
    {QStringLiteral("createUID"), &ToolsMenuItem::createUID},
    {QStringLiteral("createTime"), &ToolsMenuItem::createTime},
    {QStringLiteral("updateUID"), &ToolsMenuItem::updateUID},
    {QStringLiteral("updateTime"), &ToolsMenuItem::updateTime},
    {QStringLiteral("appCode"), &ToolsMenuItem::appCode},
};
} // namespace

QVariantMap ToolsMenuItem::toMap() const
{
    return kToolsMenuItemKeys.toMap(*this);
}

void ToolsMenuItem::loadMap(const QVariantMap &map)
{
    kToolsMenuItemKeys.load(map, *this);
}
