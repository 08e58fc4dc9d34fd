/*
 * Declares a plain category record with several int ids, starting at 0, and their text fields,
 * starting empty.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct BusiGroupMemberCategorys : public IMapConvertible
{
    int categoryId = 0;
    int pId = 0;
    QString pName;
    int cId = 0;
    QString cName;
    QString typeCode;
    QString categoryName;
    int gmcId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
