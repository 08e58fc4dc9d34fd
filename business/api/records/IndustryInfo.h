/*
 * Holds one IndustryInfo record together with the OrganRoleType records that belong to it; the
 * list is held by value, so copying the record copies the list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganRoleType.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct IndustryInfo : public IMapConvertible
{
    int id = 0;
    int indId = 0;
    int familyId = 0;
    int sort = 0;
    QString className;
    QString appPapMs;
    QString pcPapMs;
    QString appMs;
    QString pcMs;
    QList<OrganRoleType> classifyRolesList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
