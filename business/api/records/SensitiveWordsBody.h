/*
 * Wraps the SensitiveWord records of a message body in one convertible list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/SensitiveWord.h"

#include <QList>
#include <QVariantMap>

struct SensitiveWordsBody : public IMapConvertible
{
    QList<SensitiveWord> words;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
