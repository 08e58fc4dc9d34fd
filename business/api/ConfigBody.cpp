/*
 * Converts the record through one key table; csTelephone and csWorkTime are flagged ReadOnly,
 * while im, oss and helpCenterUrl keep the default handling.
 */
#include "business/api/ConfigBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<ConfigBody> kConfigBodyKeys = {
    {"im", &ConfigBody::im},
    {"oss", &ConfigBody::oss},
    {"helpCenterUrl", &ConfigBody::helpCenterUrl},
    {"csTelephone", &ConfigBody::csTelephone, RecordKey::ReadOnly},
    {"csWorkTime", &ConfigBody::csWorkTime, RecordKey::ReadOnly},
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
