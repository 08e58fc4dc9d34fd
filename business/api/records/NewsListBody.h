/*
 * Wraps NewsDetail records, attachments included, as one convertible body with a list inside.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/NewsDetail.h"

#include <QList>
#include <QVariantMap>

struct NewsListBody : public IMapConvertible
{
    QList<NewsDetail> organActivitys;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
