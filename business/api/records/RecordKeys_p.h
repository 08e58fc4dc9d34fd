#pragma once

#include "business/api/records/RecordConvert_p.h"
#include "platform/core/IMapConvertible.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <type_traits>
#include <vector>

// A record's keys, each with the member it belongs to and how its value
// travels. toMap() and loadMap() both walk the one table, so every key is
// spelled once; a record writes by hand only what a table cannot say.
//
// Only the records' own sources include this header: the tables and their
// conversions stay out of the headers the rest of the client includes.
//
// Keys are given as QStringLiteral: the map's copies of such a key share its
// static text without touching a reference count, which keeps toMap() as
// fast as inserting literals by hand.
//
// Tables are constant objects at namespace scope, built when the library is
// loaded and only read afterwards, from any thread. A record converted from
// another object's static initialiser could find its table still empty.
namespace RecordKey {

enum Flag {
    ReadOnly = 0x1, // read from a map, never written
    WriteOnly = 0x2, // written, never read: loadMap() leaves the member alone
    OmitUnset = 0x4, // not written while 0 or less, empty text or empty list
};

// The usual conversion, chosen by the member's type. A missing key reads as
// an invalid QVariant: numbers become 0, texts empty, a nested record is
// loaded from an empty map, and a list keeps what it holds.
struct Plain
{
    static QVariant to(int value) { return value; }
    static QVariant to(qint64 value) { return QVariant(qlonglong(value)); }
    static QVariant to(double value) { return value; }
    static QVariant to(const QString &value) { return value; }
    static QVariant to(const QVariantMap &value) { return value; }
    template<typename R>
    static QVariant to(const QList<R> &records) { return RecordConvert::toVariantList(records); }
    template<typename R, typename = std::enable_if_t<std::is_base_of_v<IMapConvertible, R>>>
    static QVariant to(const R &record) { return record.toMap(); }

    static void from(const QVariant &value, int &member) { member = value.toInt(); }
    static void from(const QVariant &value, qint64 &member) { member = value.toLongLong(); }
    static void from(const QVariant &value, double &member) { member = value.toDouble(); }
    static void from(const QVariant &value, QString &member) { member = value.toString(); }
    static void from(const QVariant &value, QVariantMap &member) { member = value.toMap(); }
    template<typename R>
    static void from(const QVariant &value, QList<R> &records) { RecordConvert::appendFrom(records, value); }
    template<typename R, typename = std::enable_if_t<std::is_base_of_v<IMapConvertible, R>>>
    static void from(const QVariant &value, R &record) { record.loadMap(value.toMap()); }
};

// An id the back end may send beyond 32 bits: read as 64 bits, then only the
// low 32 are kept.
struct Low32 : Plain
{
    using Plain::from;
    static void from(const QVariant &value, int &member) { member = int(value.toLongLong()); }
};

// A number kept as text: read as a number, so "0017" becomes "17" and a
// non-number "0".
struct NumberText : Plain
{
    using Plain::from;
    static void from(const QVariant &value, QString &member) { member = QString::number(value.toInt()); }
};

// A count the back end sends whole; a fraction is rounded away on reading.
struct Whole : Plain
{
    using Plain::from;
    static void from(const QVariant &value, double &member) { member = value.toInt(); }
};

// A 64-bit id written as decimal text, since pages lose precision on larger
// numbers.
struct DecimalText : Plain
{
    using Plain::to;
    static QVariant to(qint64 value) { return QString::number(value); }
};

// Whether an OmitUnset value is written.
inline bool isSet(const QVariant &value)
{
    switch (static_cast<int>(value.type())) {
    case QVariant::Int:
        return value.toInt() > 0;
    case QVariant::String:
        return !value.toString().isEmpty();
    case QVariant::List:
        return !value.toList().isEmpty();
    default:
        return true;
    }
}

// The value under key, or an invalid one; no copy of the map's value.
inline const QVariant &valueAt(const QVariantMap &map, const QString &key)
{
    static const QVariant missing;
    const auto it = map.constFind(key);
    return it != map.constEnd() ? *it : missing;
}

} // namespace RecordKey

template<typename T>
class RecordKeys
{
    // Members of any type are kept as one type and cast back by the entry's
    // own conversions, which know the type (a round trip the language allows).
    using Member = char T::*;

public:
    struct Entry
    {
        template<typename M, typename Conv = RecordKey::Plain,
                 typename = std::enable_if_t<std::is_class_v<Conv>>>
        Entry(const QString &key, M T::*member, Conv = {}, int flags = 0)
            : key(key)
            , member(reinterpret_cast<Member>(member))
            , write(&writeAs<M, Conv>)
            , read(&readAs<M, Conv>)
            , flags(flags)
        {
        }
        template<typename M>
        Entry(const QString &key, M T::*member, RecordKey::Flag flags)
            : Entry(key, member, RecordKey::Plain(), flags)
        {
        }

        QString key;
        Member member;
        QVariant (*write)(const T &record, Member member);
        void (*read)(T &record, Member member, const QVariant &value);
        int flags;
    };

    RecordKeys(std::initializer_list<Entry> entries) : m_entries(entries) {}

    QVariantMap toMap(const T &record) const
    {
        QVariantMap map;
        for (const Entry &entry : m_entries) {
            if (entry.flags & RecordKey::ReadOnly)
                continue;
            QVariant value = entry.write(record, entry.member);
            if (!(entry.flags & RecordKey::OmitUnset) || RecordKey::isSet(value))
                map.insert(entry.key, value);
        }
        return map;
    }

    void load(const QVariantMap &map, T &record) const
    {
        for (const Entry &entry : m_entries) {
            if (!(entry.flags & RecordKey::WriteOnly))
                entry.read(record, entry.member, RecordKey::valueAt(map, entry.key));
        }
    }

private:
    template<typename M, typename Conv>
    static QVariant writeAs(const T &record, Member member)
    {
        return Conv::to(record.*reinterpret_cast<M T::*>(member));
    }
    template<typename M, typename Conv>
    static void readAs(T &record, Member member, const QVariant &value)
    {
        Conv::from(value, record.*reinterpret_cast<M T::*>(member));
    }

    std::vector<Entry> m_entries;
};
