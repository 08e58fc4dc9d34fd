/*
 * Holds the non-template ends of convert: a record takes a map through its own loadMap, while a
 * plain map target is replaced whole.
 */
#include "platform/core/QVariantHelper.h"

void QVariantHelper::innerConvert(const QVariantMap &map, IMapConvertible *target)
{
    target->loadMap(map);
}

void QVariantHelper::innerConvert(const QVariantMap &map, QVariantMap *target)
{
    *target = map;
}

void QVariantHelper::throwConversionFailed()
{
    // Callers must catch QString, as this is no std::exception.
    throw QStringLiteral("QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！");
}

void QVariantHelper::throwUnsupported(const QVariant &value)
{
    throw QStringLiteral("QVariantHelper不支持类型%1的转换").arg(QString::fromLatin1(value.typeName()));
}
