/*
 * Keeps key/value pairs in a list and finds them by linear search, so a lookup takes longer as the
 * list grows. The constructors and loadMap go through insert, which looks for the key first and so
 * keeps keys unique. Conversion to a map or to JSON sorts by key and loses the list order.
 */
#include "platform/services/KxProperties.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QVariant &invalidValue()
{
    // Static, so that get can return a reference that outlives the call.
    static const QVariant value;
    return value;
}

} // namespace

KxProperty::KxProperty(const QString &key, const QVariant &value)
    : m_key(key)
    , m_value(value)
{
}

KxProperties::KxProperties(const QVariantMap &map)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        insert(it.key(), it.value());
}

KxProperties::KxProperties(const QHash<QString, QVariant> &hash)
{
    for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
        insert(it.key(), it.value());
}

void KxProperties::insert(const QString &key, const QVariant &value)
{
    const int index = findIndex(key);
    if (index >= 0)
        m_pairs[index].setValue(value);
    else
        m_pairs.append(KxProperty(key, value));
}

const QVariant &KxProperties::get(const QString &key) const
{
    const int index = findIndex(key);
    // The reference may point into the list; copy the value if the pair could be removed while it
    // is in use.
    return index >= 0 ? m_pairs.at(index).value() : invalidValue();
}

const QVariant &KxProperties::operator[](const QString &key) const
{
    return get(key);
}

QVariant &KxProperties::operator[](const QString &key)
{
    int index = findIndex(key);
    if (index < 0) {
        // On a non-const object even a plain read adds the key: list["a"] on an empty list appends
        // at index 0, and contains("a") is true from then on.
        m_pairs.append(KxProperty(key, QVariant()));
        index = m_pairs.size() - 1;
    }
    return m_pairs[index].value();
}

void KxProperties::remove(const QString &key)
{
    const int index = findIndex(key);
    // Later pairs move up by one, so indexes taken from findIndex before this no longer fit.
    if (index >= 0)
        m_pairs.removeAt(index);
}

void KxProperties::clear()
{
    m_pairs.clear();
}

bool KxProperties::contains(const QString &key) const
{
    return findIndex(key) >= 0;
}

int KxProperties::findIndex(const QString &key) const
{
    for (int i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs.at(i).key() == key)
            return i;
    }
    return -1;
}

int KxProperties::count() const
{
    return m_pairs.size();
}

QStringList KxProperties::keys() const
{
    QStringList result;
    result.reserve(m_pairs.size());
    for (const KxProperty &pair : m_pairs)
        result.append(pair.key());
    return result;
}

QString KxProperties::toJson() const
{
    // An invalid value is written as null.
    const QJsonDocument document(QJsonObject::fromVariantMap(toMap()));
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QVariantMap KxProperties::toMap() const
{
    QVariantMap map;
    for (const KxProperty &pair : m_pairs)
        map.insert(pair.key(), pair.value());
    return map;
}

void KxProperties::loadMap(const QVariantMap &map)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        insert(it.key(), it.value());
}
