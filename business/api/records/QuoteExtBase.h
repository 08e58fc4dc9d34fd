/*
 * Carries the amounts, texts and codes that extend a quote, and converts them to and from a
 * QVariantMap; as the extBase member of QuoteRequest it travels as a map nested in the request.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct QuoteExtBase : public IMapConvertible
{
    /* Numbers need their initialisers, since a default-constructed record would otherwise hold
       indeterminate values; the QString members start empty by themselves. */
    double regAmt = 0.0;
    double distAmt = 0.0;
    double realAmt = 0.0;
    double preAmt = 0.0;
    double tailAmt = 0.0;
    QString disMemo;
    QString prePmt;
    QString tailPmtt;
    int checkDuration = 0;
    qint64 checkEndTime = 0;
    double invAmt = 0.0;
    QString invType;
    QString invTaxNum;
    QString invTitle;
    QString invCorpAddr;
    QString invCorpTel;
    QString invBank;
    QString invAccntNum;
    QString invMemo;
    QString payAccntType;
    QString payAccntName;
    QString payBank;
    QString payAccntNum;
    QString shipType;
    QString shipContName;
    QString shipContTel;
    int shipProvince = 0;
    int shipCity = 0;
    int shipDistrict = 0;
    QString shipAddr;
    QString shipLogistics;
    QString shipMemo;
    double shipCollectAmt = 0.0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
