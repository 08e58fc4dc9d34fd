/*
 * Declares the account record, with numbers preset to zero so that a fresh object has defined
 * values.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct AccountInfo : public IMapConvertible
{
    int id = 0;
    int organId = 0;
    QString organName;
    QString atype;
    QString ctype;
    QString accountInfo;
    QString accountNo;
    int createUid = 0;
    /* 64 bits wide, unlike the int ids; an int would stop at 2147483647. */
    qint64 createTime = 0;
    int updateUid = 0;
    qint64 updateTime = 0;
    int type = 0;
    QString accountName;
    int createOrgId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
