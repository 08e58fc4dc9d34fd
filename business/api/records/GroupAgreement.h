/*
 * Value record for one agreement, holding its title, content, version and state.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GroupAgreement : public IMapConvertible
{
    int id = 0;
    int grpId = 0;
    QString title;
    /* 64-bit, unlike the other numbers here. */
    qint64 createTime = 0;
    QString content;
    int versionNo = 0;
    int type = 0;
    int status = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
