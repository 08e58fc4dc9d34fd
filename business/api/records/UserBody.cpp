/*
 * Converts a UserBody to and from a map that holds the user's fields one level down, under "user".
 */
#include "business/api/records/UserBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<UserBody> kUserBodyKeys = {
    {QStringLiteral("user"), &UserBody::user},
};
} // namespace

QVariantMap UserBody::toMap() const
{
    return kUserBodyKeys.toMap(*this);
}

void UserBody::loadMap(const QVariantMap &map)
{
    kUserBodyKeys.load(map, *this);
}
