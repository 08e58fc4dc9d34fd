/*
 * Converts a ToolsMenuType, including the list it holds, to and from a QVariantMap.
 */
#include "business/api/ToolsMenuType.h"

#include "business/api/RecordKeys_p.h"

namespace {
// toolsList is bound like the other rows, so its elements are converted inside the table's code
// and the methods below need no loop of their own.
const RecordKeys<ToolsMenuType> kToolsMenuTypeKeys = {
    {"id", &ToolsMenuType::id},
    {"typeCode", &ToolsMenuType::typeCode},
    {"typeName", &ToolsMenuType::typeName},
    {"icon", &ToolsMenuType::icon},
    {"sort", &ToolsMenuType::sort},
    {"explain", &ToolsMenuType::explain},
    {"createUID", &ToolsMenuType::createUID},
    {"createTime", &ToolsMenuType::createTime},
    {"updateUID", &ToolsMenuType::updateUID},
    {"updateTime", &ToolsMenuType::updateTime},
    {"toolsList", &ToolsMenuType::toolsList},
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
