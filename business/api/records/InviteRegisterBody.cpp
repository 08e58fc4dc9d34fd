/*
 * Converts an InviteRegisterBody to and from a QVariantMap through one key table, so the url,
 * description and title are read under the same keys they are written to.
 */
#include "business/api/records/InviteRegisterBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<InviteRegisterBody> kInviteRegisterBodyKeys = {
    {QStringLiteral("url"), &InviteRegisterBody::url},
    {QStringLiteral("description"), &InviteRegisterBody::description},
    {QStringLiteral("title"), &InviteRegisterBody::title},
};
} // namespace

QVariantMap InviteRegisterBody::toMap() const
{
    return kInviteRegisterBodyKeys.toMap(*this);
}

void InviteRegisterBody::loadMap(const QVariantMap &map)
{
    kInviteRegisterBodyKeys.load(map, *this);
}
