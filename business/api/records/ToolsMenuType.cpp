/*
 * Converts one group of tools, with its own data and its list of ToolsMenuItem entries, to and
 * from a QVariantMap. It is the middle level between ToolsMenuBody and the single tools.
 */
#include "business/api/records/ToolsMenuType.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Some keys, such as "id", "icon" and "sort", also occur in ToolsMenuItem, but there they sit in
// the map of the single tool.
const RecordKeys<ToolsMenuType> kToolsMenuTypeKeys = {
    {QStringLiteral("id"), &ToolsMenuType::id},
    {QStringLiteral("typeCode"), &ToolsMenuType::typeCode},
    {QStringLiteral("typeName"), &ToolsMenuType::typeName},
    {QStringLiteral("icon"), &ToolsMenuType::icon},
    {QStringLiteral("sort"), &ToolsMenuType::sort},
    {QStringLiteral("explain"), &ToolsMenuType::explain},
    {QStringLiteral("createUID"), &ToolsMenuType::createUID},
    {QStringLiteral("createTime"), &ToolsMenuType::createTime},
    {QStringLiteral("updateUID"), &ToolsMenuType::updateUID},
    {QStringLiteral("updateTime"), &ToolsMenuType::updateTime},
    {QStringLiteral("toolsList"), &ToolsMenuType::toolsList},
};
} // namespace

QVariantMap ToolsMenuType::toMap() const
{
    return kToolsMenuTypeKeys.toMap(*this);
}

void ToolsMenuType::loadMap(const QVariantMap &map)
{
    kToolsMenuTypeKeys.load(map, *this);
}
