/*
 * Converts an AccountInfoBody, two lists of accounts, to and from a map.
 */
#include "business/api/records/AccountInfoBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Swapping the two pointers would still compile, as both members have one type.
const RecordKeys<AccountInfoBody> kAccountInfoBodyKeys = {
    {QStringLiteral("pinfo"), &AccountInfoBody::pinfo},
    {QStringLiteral("rinfo"), &AccountInfoBody::rinfo},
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
