/*
 * Converts an organ together with its score, friend and group data to and from a QVariantMap
 * through one table.
 */
#include "business/api/OrganFullInfoBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
// These are top-level keys: the organ sits under organ, beside organGroupInfo and not inside it.
const RecordKeys<OrganFullInfoBody> kOrganFullInfoBodyKeys = {
    {"organ", &OrganFullInfoBody::organ},
    {"ascore", &OrganFullInfoBody::ascore},
    {"isOrganFriends", &OrganFullInfoBody::isOrganFriends},
    {"friendsLabel", &OrganFullInfoBody::friendsLabel},
    {"organGroupInfo", &OrganFullInfoBody::organGroupInfo},
};
} // namespace

QVariantMap OrganFullInfoBody::toMap() const
{
    return kOrganFullInfoBodyKeys.toMap(*this);
}

void OrganFullInfoBody::loadMap(const QVariantMap &map)
{
    kOrganFullInfoBodyKeys.load(map, *this);
}
