/*
 * Converts an ImInfo to and from a QVariantMap, with toMap() and loadMap() sharing one key table
 * so that what one writes the other finds under the same key.
 */
#include "business/api/records/ImInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<ImInfo> kImInfoKeys = {
    {QStringLiteral("imDomain"), &ImInfo::imDomain},
    {QStringLiteral("imIp"), &ImInfo::imIp},
    {QStringLiteral("imMobilePort"), &ImInfo::imMobilePort},
    {QStringLiteral("imPcPort"), &ImInfo::imPcPort},
    {QStringLiteral("imWebPort"), &ImInfo::imWebPort},
};
} // namespace

QVariantMap ImInfo::toMap() const
{
    return kImInfoKeys.toMap(*this);
}

void ImInfo::loadMap(const QVariantMap &map)
{
    kImInfoKeys.load(map, *this);
}
