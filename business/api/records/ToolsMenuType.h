/*
 * Declares a tools menu group that owns its tools by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ToolsMenuItem.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct ToolsMenuType : public IMapConvertible
{
    int id = 0;
    QString typeCode;
    QString typeName;
    QString icon;
    int sort = 0;
    QString explain;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    /* Copying a group copies this list too, so changing a tool in the copy leaves the first group
       unchanged. */
    QList<ToolsMenuItem> toolsList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
