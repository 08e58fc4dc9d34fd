/*
 * Converts the configuration record, with its two nested records, to and from a QVariantMap.
 */
#include "business/api/records/ConfigBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Loading the result of toMap() into a fresh ConfigBody leaves csTelephone and csWorkTime empty,
// because ReadOnly rows are skipped on writing.
const RecordKeys<ConfigBody> kConfigBodyKeys = {
    {QStringLiteral("im"), &ConfigBody::im},
    {QStringLiteral("oss"), &ConfigBody::oss},
    {QStringLiteral("helpCenterUrl"), &ConfigBody::helpCenterUrl},
    {QStringLiteral("csTelephone"), &ConfigBody::csTelephone, RecordKey::ReadOnly},
    {QStringLiteral("csWorkTime"), &ConfigBody::csWorkTime, RecordKey::ReadOnly},
};
} // namespace

QVariantMap ConfigBody::toMap() const
{
    return kConfigBodyKeys.toMap(*this);
}

void ConfigBody::loadMap(const QVariantMap &map)
{
    kConfigBodyKeys.load(map, *this);
}
