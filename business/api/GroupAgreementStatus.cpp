/*
 * Translates GroupAgreementStatus to and from a map by way of one table.
 */
#include "business/api/GroupAgreementStatus.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Keys are text apart from the member names, so renaming a member need not alter the map format.
const RecordKeys<GroupAgreementStatus> kGroupAgreementStatusKeys = {
    {"status", &GroupAgreementStatus::status},
    {"msg", &GroupAgreementStatus::msg},
    {"agreement", &GroupAgreementStatus::agreement},
    {"id", &GroupAgreementStatus::id},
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
