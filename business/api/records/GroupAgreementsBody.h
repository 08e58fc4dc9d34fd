/*
 * Wrapper record for several GroupAgreement entries; the list is empty until something fills it.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GroupAgreement.h"

#include <QList>
#include <QVariantMap>

struct GroupAgreementsBody : public IMapConvertible
{
    QList<GroupAgreement> grpAgreements;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
