/*
 * Wrapper around one GroupAgreement, held by value, so the agreement exists even before loading.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GroupAgreement.h"

#include <QVariantMap>

struct GroupAgreementBody : public IMapConvertible
{
    GroupAgreement grpAgreement;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
