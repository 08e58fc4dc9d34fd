/*
 * Describes one sensitive word with its prompt and creation data, as listed in SensitiveWordsBody.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct SensitiveWord : public IMapConvertible
{
    qint64 id = 0;
    QString sensitiveWord;
    QString prompt;
    int createUID = 0;
    qint64 createTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
