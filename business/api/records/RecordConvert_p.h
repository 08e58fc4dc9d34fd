#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>

// The shared steps of the API records' map conversions.
namespace RecordConvert {

template<typename T>
QVariantList toVariantList(const QList<T> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const T &record : records)
        list.append(record.toMap());
    return list;
}

// Appends one record per element of value's list, after the elements the
// list already holds. An element that is not a map gives a default record.
template<typename T>
void appendFrom(QList<T> &records, const QVariant &value)
{
    const QVariantList list = value.toList();
    records.reserve(records.size() + list.size());
    for (const QVariant &element : list) {
        records.append(T());
        records.last().loadMap(element.toMap());
    }
}

[[noreturn]] inline void throwNotImplemented()
{
    throw std::logic_error("The method or operation is not implemented.");
}

} // namespace RecordConvert
