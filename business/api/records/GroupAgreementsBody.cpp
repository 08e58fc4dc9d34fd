/*
 * Maps a list of agreements to and from a QVariantMap under the plural key "grpAgreements", in
 * contrast to the single record in GroupAgreementBody.
 */
#include "business/api/records/GroupAgreementsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupAgreementsBody> kGroupAgreementsBodyKeys = {
    {QStringLiteral("grpAgreements"), &GroupAgreementsBody::grpAgreements},
};
} // namespace

QVariantMap GroupAgreementsBody::toMap() const
{
    return kGroupAgreementsBodyKeys.toMap(*this);
}

void GroupAgreementsBody::loadMap(const QVariantMap &map)
{
    kGroupAgreementsBodyKeys.load(map, *this);
}
