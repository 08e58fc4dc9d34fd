/*
 * Converts GroupAgreement to and from a QVariantMap, both directions driven by one table that
 * pairs keys with member pointers.
 */
#include "business/api/GroupAgreement.h"

#include "business/api/RecordKeys_p.h"

namespace {
// A member without a row here would be neither written nor read.
const RecordKeys<GroupAgreement> kGroupAgreementKeys = {
    {"id", &GroupAgreement::id},
    {"grpId", &GroupAgreement::grpId},
    {"title", &GroupAgreement::title},
    {"createTime", &GroupAgreement::createTime},
    {"content", &GroupAgreement::content},
    {"versionNo", &GroupAgreement::versionNo},
    {"type", &GroupAgreement::type},
    {"status", &GroupAgreement::status},
};
} // namespace

QVariantMap GroupAgreement::toMap() const
{
    return kGroupAgreementKeys.toMap(*this);
}

void GroupAgreement::loadMap(const QVariantMap &map)
{
    kGroupAgreementKeys.load(map, *this);
}
