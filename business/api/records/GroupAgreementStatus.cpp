/*
 * Converts GroupAgreementStatus to and from a QVariantMap with one table for both directions.
 */
#include "business/api/records/GroupAgreementStatus.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "agreement" maps to an int here, not to a nested GroupAgreement record as "grpAgreement" does in
// GroupAgreementBody.
const RecordKeys<GroupAgreementStatus> kGroupAgreementStatusKeys = {
    {QStringLiteral("status"), &GroupAgreementStatus::status},
    {QStringLiteral("msg"), &GroupAgreementStatus::msg},
    {QStringLiteral("agreement"), &GroupAgreementStatus::agreement},
    {QStringLiteral("id"), &GroupAgreementStatus::id},
};
} // namespace

QVariantMap GroupAgreementStatus::toMap() const
{
    return kGroupAgreementStatusKeys.toMap(*this);
}

void GroupAgreementStatus::loadMap(const QVariantMap &map)
{
    kGroupAgreementStatusKeys.load(map, *this);
}
