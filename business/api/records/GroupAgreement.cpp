/*
 * Converts GroupAgreement to and from a QVariantMap through one key table used by both methods.
 */
#include "business/api/records/GroupAgreement.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "id" and "grpId" go to separate int members, as do "versionNo", "type" and "status"; the
// compiler cannot catch two of these rows being mixed up.
const RecordKeys<GroupAgreement> kGroupAgreementKeys = {
    {QStringLiteral("id"), &GroupAgreement::id},
    {QStringLiteral("grpId"), &GroupAgreement::grpId},
    {QStringLiteral("title"), &GroupAgreement::title},
    {QStringLiteral("createTime"), &GroupAgreement::createTime},
    {QStringLiteral("content"), &GroupAgreement::content},
    {QStringLiteral("versionNo"), &GroupAgreement::versionNo},
    {QStringLiteral("type"), &GroupAgreement::type},
    {QStringLiteral("status"), &GroupAgreement::status},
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
