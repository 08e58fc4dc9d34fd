/*
 * Record describing a failed goods save through two strings and a list of ErrCode entries,
 * convertible in both directions.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ErrCode.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct GoodsSaveError : public IMapConvertible
{
    QString errInfo;
    QString errStr;
    QList<ErrCode> errList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
