/*
 * Converts a ToolsMenuItem to and from a QVariantMap. The methods only pass the object to the
 * table, which alone decides the fields that take part.
 */
#include "business/api/ToolsMenuItem.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The flags such as isFixed and isOrganLimit are carried as plain values; no rule between them is
// checked or applied during conversion. "typeCode" is also a key of ToolsMenuType, but nothing
// here compares the two.
const RecordKeys<ToolsMenuItem> kToolsMenuItemKeys = {
    {"id", &ToolsMenuItem::id},
    {"toolsName", &ToolsMenuItem::toolsName},
    {"toolsCode", &ToolsMenuItem::toolsCode},
    {"icon", &ToolsMenuItem::icon},
    {"link", &ToolsMenuItem::link},
    {"typeCode", &ToolsMenuItem::typeCode},
    {"isFixed", &ToolsMenuItem::isFixed},
    {"isHandleLimit", &ToolsMenuItem::isHandleLimit},
    {"isOrganLimit", &ToolsMenuItem::isOrganLimit},
    {"isEmployeeLimit", &ToolsMenuItem::isEmployeeLimit},
    {"isFollowType", &ToolsMenuItem::isFollowType},
    {"isSimple", &ToolsMenuItem::isSimple},
    {"exclude", &ToolsMenuItem::exclude},
    {"sort", &ToolsMenuItem::sort},
    {"explain", &ToolsMenuItem::explain},
    {"describe", &ToolsMenuItem::describe},
    {"createUID", &ToolsMenuItem::createUID},
    {"createTime", &ToolsMenuItem::createTime},
    {"updateUID", &ToolsMenuItem::updateUID},
    {"updateTime", &ToolsMenuItem::updateTime},
    {"appCode", &ToolsMenuItem::appCode},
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
