/*
 * Holds the domain, IP and port settings of an ImInfo record; the ports are text, not numbers.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ImInfo : public IMapConvertible
{
    QString imDomain;
    QString imIp;
    QString imMobilePort;
    QString imPcPort;
    QString imWebPort;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
