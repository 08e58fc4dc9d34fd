/*
 * Describes one file attached to a news entry; NewsDetail holds a list of these.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct NewsAppendix : public IMapConvertible
{
    int id = 0;
    int aid = 0;
    QString fileName;
    QString fileUrl;
    /* A double, so fractional sizes fit. */
    double fileSize = 0.0;
    QString fileType;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
