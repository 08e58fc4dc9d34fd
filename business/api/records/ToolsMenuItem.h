/*
 * Declares one tool entry as a flat record, held in the toolsList of a ToolsMenuType.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ToolsMenuItem : public IMapConvertible
{
    int id = 0;
    QString toolsName;
    QString toolsCode;
    QString icon;
    QString link;
    QString typeCode;
    /* This and the following is... fields are int rather than bool, so a value other than 0 or 1
       is kept as it is. */
    int isFixed = 0;
    int isHandleLimit = 0;
    int isOrganLimit = 0;
    int isEmployeeLimit = 0;
    int isFollowType = 0;
    int isSimple = 0;
    QString exclude;
    int sort = 0;
    QString explain;
    QString describe;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    QString appCode;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
