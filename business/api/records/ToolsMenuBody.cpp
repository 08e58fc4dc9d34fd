/*
 * Converts the outermost level of the tools menu, a list of types, to and from a map.
 */
#include "business/api/records/ToolsMenuBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The one row leads down to ToolsMenuType and from there to ToolsMenuItem.
const RecordKeys<ToolsMenuBody> kToolsMenuBodyKeys = {
    {QStringLiteral("toolsTypeList"), &ToolsMenuBody::toolsTypeList},
};
} // namespace

QVariantMap ToolsMenuBody::toMap() const
{
    return kToolsMenuBodyKeys.toMap(*this);
}

void ToolsMenuBody::loadMap(const QVariantMap &map)
{
    kToolsMenuBodyKeys.load(map, *this);
}
