#pragma once

#include "platform/core/IMapConvertible.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <type_traits>

// Fills a typed target from a QVariant, typically one value of a JSON reply.
//
// convert<T>() either stores a value of type T in the target or throws a
// QString and leaves the target as it was; it never writes a value of one
// type over a target of another. An invalid value leaves the target alone.
class QVariantHelper
{
public:
    template<typename T>
    static void convert(const QVariant &value, T *target);

private:
    template<typename T>
    static void innerConvert(const QVariant &value, T *target);
    static void innerConvert(const QVariantMap &map, IMapConvertible *target);
    static void innerConvert(const QVariantMap &map, QVariantMap *target);

    [[noreturn]] static void throwConversionFailed();
    [[noreturn]] static void throwUnsupported(const QVariant &value);
};

template<typename T>
void QVariantHelper::convert(const QVariant &value, T *target)
{
    switch (static_cast<int>(value.type())) {
    case QVariant::Invalid:
        return;
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::Double:
    case QVariant::String:
    case QVariant::List:
        innerConvert(value, target);
        return;
    case QVariant::Map:
        if constexpr (std::is_base_of_v<IMapConvertible, T>)
            innerConvert(value.toMap(), static_cast<IMapConvertible *>(target));
        else if constexpr (std::is_same_v<T, QVariantMap>)
            innerConvert(value.toMap(), target);
        else
            innerConvert(value, target);
        return;
    default:
        throwUnsupported(value);
    }
}

template<typename T>
void QVariantHelper::innerConvert(const QVariant &value, T *target)
{
    if constexpr (std::is_base_of_v<IMapConvertible, T>) {
        // A record only loads from a map; anything else is a reply that does
        // not fit the record.
        throwConversionFailed();
    } else {
        static_assert(QMetaTypeId2<T>::Defined, "QVariantHelper::convert needs a meta type");
        QVariant converted(value);
        if (!converted.canConvert<T>() || !converted.convert(qMetaTypeId<T>()))
            throwConversionFailed();
        *target = converted.value<T>();
    }
}
