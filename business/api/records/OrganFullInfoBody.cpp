/*
 * Converts a body with an organisation and the values around it, such as ascore and friendsLabel,
 * to and from a map. One table of five keys serves both directions.
 */
#include "business/api/records/OrganFullInfoBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OrganFullInfoBody> kOrganFullInfoBodyKeys = {
    {QStringLiteral("organ"), &OrganFullInfoBody::organ},
    {QStringLiteral("ascore"), &OrganFullInfoBody::ascore},
    {QStringLiteral("isOrganFriends"), &OrganFullInfoBody::isOrganFriends},
    {QStringLiteral("friendsLabel"), &OrganFullInfoBody::friendsLabel},
    {QStringLiteral("organGroupInfo"), &OrganFullInfoBody::organGroupInfo},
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
