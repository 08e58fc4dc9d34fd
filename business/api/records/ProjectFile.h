/*
 * Describes one project file by ids, name, URL, size and times, convertible to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ProjectFile : public IMapConvertible
{
    QString linkOrganName;
    int id = 0;
    QString remarks;
    int projectID = 0;
    QString fileName;
    QString fileUrl;
    /* A double holds whole numbers exactly up to 2^53, far beyond the range of int. */
    double fileSize = 0.0;
    QString fileType;
    int createUID = 0;
    qint64 createTime = 0;
    int fileSource = 0;
    int linkOrganID = 0;
    int createOID = 0;
    QString text;
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
