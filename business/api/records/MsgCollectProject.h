/*
 * Holds one project record, the element type of the list in MsgCollectProjects.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct MsgCollectProject : public IMapConvertible
{
    int id = 0;
    int organID = 0;
    QString remarks;
    QString projectNo;
    int createUID = 0;
    /* 64 bits wide, so it can hold values above 2147483647. */
    qint64 createTime = 0;
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
