/*
 * Holds two lists of nested records, GroupInfo and FileInfo, with a description and a timeout,
 * convertible as one QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FileInfo.h"
#include "business/api/records/GroupInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct QuoteDetBase : public IMapConvertible
{
    QList<GroupInfo> groupBill;
    QList<FileInfo> fileList;
    QString description;
    int timeout = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
