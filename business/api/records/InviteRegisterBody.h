/*
 * Holds a url with its title and description, all as plain text that starts null.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct InviteRegisterBody : public IMapConvertible
{
    QString url;
    QString description;
    QString title;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
