/*
 * Holds the ids, sort number, name, explanation and four Ms texts of a role type, convertible to
 * and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrganRoleType : public IMapConvertible
{
    int id = 0;
    int indId = 0;
    int familyId = 0;
    int classifyId = 0;
    int sort = 0;
    QString crName;
    QString explain;
    QString appPapMs;
    QString pcPapMs;
    QString appMs;
    QString pcMs;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
