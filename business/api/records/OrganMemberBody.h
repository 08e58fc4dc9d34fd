#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/EmployeeExt.h"

#include <QList>
#include <QVariantMap>

// Reads "employeeList", or "organEmployees" when that brings no element;
// writes "employeeList" only.
struct OrganMemberBody : public IMapConvertible
{
    QList<EmployeeExt> employeeList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
