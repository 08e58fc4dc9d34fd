#include "business/api/QuoteRequest.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuoteRequest::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("quoUniqSN"), quoUniqSN);
    map.insert(QStringLiteral("base"), base.toMap());
    map.insert(QStringLiteral("extBase"), extBase.toMap());
    map.insert(QStringLiteral("detBase"), detBase.toMap());
    return map;
}

void QuoteRequest::loadMap(const QVariantMap &map)
{
    Q_UNUSED(map)
    RecordConvert::throwNotImplemented();
}
