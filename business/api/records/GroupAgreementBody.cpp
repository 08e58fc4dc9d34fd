/*
 * Maps a single agreement to and from a QVariantMap. The key is the singular "grpAgreement";
 * GroupAgreementsBody uses the plural for its list.
 */
#include "business/api/records/GroupAgreementBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupAgreementBody> kGroupAgreementBodyKeys = {
    {QStringLiteral("grpAgreement"), &GroupAgreementBody::grpAgreement},
};
} // namespace

QVariantMap GroupAgreementBody::toMap() const
{
    return kGroupAgreementBodyKeys.toMap(*this);
}

void GroupAgreementBody::loadMap(const QVariantMap &map)
{
    kGroupAgreementBodyKeys.load(map, *this);
}
