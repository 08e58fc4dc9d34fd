/*
 * Converts the pinfo and rinfo pair to and from a map through a single key table shared by both
 * directions.
 */
#include "business/api/AccountInfoBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<AccountInfoBody> kAccountInfoBodyKeys = {
    {"pinfo", &AccountInfoBody::pinfo},
    {"rinfo", &AccountInfoBody::rinfo},
};
} // namespace

QVariantMap AccountInfoBody::toMap() const
{
    return kAccountInfoBodyKeys.toMap(*this);
}

void AccountInfoBody::loadMap(const QVariantMap &map)
{
    kAccountInfoBodyKeys.load(map, *this);
}
