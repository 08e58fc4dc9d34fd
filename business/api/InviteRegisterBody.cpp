/*
 * Converts InviteRegisterBody to and from a map, with one table of three rows behind both
 * directions, so what toMap writes uses the keys loadMap looks up.
 */
#include "business/api/InviteRegisterBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<InviteRegisterBody> kInviteRegisterBodyKeys = {
    {"url", &InviteRegisterBody::url},
    {"description", &InviteRegisterBody::description},
    {"title", &InviteRegisterBody::title},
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
