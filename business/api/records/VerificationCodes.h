/*
 * Declares a record that keeps a code together with its id, both as text.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct VerificationCodes : public IMapConvertible
{
    QString vcode;
    QString verId;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
