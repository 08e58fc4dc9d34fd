#include "business/api/records/OrganMemberBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OrganMemberBody> kOrganMemberBodyKeys = {
    {QStringLiteral("employeeList"), &OrganMemberBody::employeeList, RecordKey::WriteOnly},
};
} // namespace

QVariantMap OrganMemberBody::toMap() const
{
    return kOrganMemberBodyKeys.toMap(*this);
}

void OrganMemberBody::loadMap(const QVariantMap &map)
{
    const QVariantList employeeListPrimary = map.value(QStringLiteral("employeeList")).toList();
    // Older back ends send the list under another key; it only counts when the
    // usual key brings no element.
    RecordConvert::appendFrom(employeeList, employeeListPrimary.isEmpty() ? map.value(QStringLiteral("organEmployees"))
                                                                          : QVariant(employeeListPrimary));
}
