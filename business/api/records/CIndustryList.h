/*
 * Declares a single industry entry, despite the name; the list of them is held by CategoryBody.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct CIndustryList : public IMapConvertible
{
    int childCnt = 0;
    QString code;
    int id = 0;
    int isEnd = 0;
    int isShow = 0;
    int level = 0;
    QString name;
    /* Starts at 0, the same as id. */
    int parentID = 0;
    QString pinYin;
    int sortOrder = 0;
    int type = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
