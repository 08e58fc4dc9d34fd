#pragma once

#include "business/api/records/OrganEmployeeInfo.h"

#include <QList>
#include <QString>

// An organisation as handed to the contact store when it saves one; not a
// map record. Only the id and the name are read.
struct OrganDetails
{
    int id = 0;
    QString name;
    QString abbr;
    QString logoPath;
    QList<OrganEmployeeInfo> employees;
};
