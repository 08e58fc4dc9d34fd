/*
 * Converts ImInfo to and from a map: one domain, one IP and separate ports for mobile, PC and web,
 * all through one table.
 */
#include "business/api/ImInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<ImInfo> kImInfoKeys = {
    {"imDomain", &ImInfo::imDomain},
    {"imIp", &ImInfo::imIp},
    {"imMobilePort", &ImInfo::imMobilePort},
    {"imPcPort", &ImInfo::imPcPort},
    {"imWebPort", &ImInfo::imWebPort},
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
