/*
 * Carries the single grpAgreement member between the record and a map; a one-row table serves both
 * toMap and loadMap.
 */
#include "business/api/GroupAgreementBody.h"

#include "business/api/RecordKeys_p.h"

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
