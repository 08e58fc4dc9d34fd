/*
 * Carries return codes and bank card details, with every field kept as text.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct PubService : public IMapConvertible
{
    QString reqseq;
    QString reservedmsg;
    QString retcode;
    QString retmsg;
    QString stackTraceMsg;
    QString bankcode;
    QString bankname;
    QString cardname;
    QString cardtype;
    QString desc;
    /* Convert amounts to numbers before comparing them: as texts, "9" sorts after "10". */
    QString singleamount;
    QString yamount;
    QString isbind;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
