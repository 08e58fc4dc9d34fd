#include "business/api/OrganMemberBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganMemberBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("employeeList"), RecordConvert::toVariantList(employeeList));
    return map;
}

void OrganMemberBody::loadMap(const QVariantMap &map)
{
    const QVariantList employeeListPrimary = map.value(QStringLiteral("employeeList")).toList();
    // Older back ends send the list under another key; it only counts when the
    // usual key brings no element.
    RecordConvert::appendFrom(employeeList, employeeListPrimary.isEmpty() ? map.value(QStringLiteral("organEmployees"))
                                                      : QVariant(employeeListPrimary));
}
