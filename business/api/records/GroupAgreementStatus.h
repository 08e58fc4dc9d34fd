/*
 * Small status record with a message text and three numbers, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GroupAgreementStatus : public IMapConvertible
{
    int status = 0;
    QString msg;
    int agreement = 0;
    int id = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
