/*
 * Converts the record to and from a QVariantMap through one constant key table, which both methods
 * share, so a field is added in the table and not in the methods.
 */
#include "business/api/BusinessGroupDetailBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<BusinessGroupDetailBody> kBusinessGroupDetailBodyKeys = {
    {"grpInfo", &BusinessGroupDetailBody::grpInfo},
    {"observers", &BusinessGroupDetailBody::observers},
    {"grpSellerMode", &BusinessGroupDetailBody::grpSellerMode},
    {"grpSetting", &BusinessGroupDetailBody::grpSetting},
    {"showRec", &BusinessGroupDetailBody::showRec},
};
} // namespace

QVariantMap BusinessGroupDetailBody::toMap() const
{
    return kBusinessGroupDetailBodyKeys.toMap(*this);
}

void BusinessGroupDetailBody::loadMap(const QVariantMap &map)
{
    kBusinessGroupDetailBodyKeys.load(map, *this);
}
