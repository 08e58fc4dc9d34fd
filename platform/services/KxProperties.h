#pragma once

#include "platform/core/IMapConvertible.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// One key/value pair of a KxProperties list.
class KxProperty
{
public:
    KxProperty() = default;
    KxProperty(const QString &key, const QVariant &value);

    const QString &key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    QVariant &value() { return m_value; }
    const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

private:
    QString m_key;
    QVariant m_value;
};

// An ordered list of pairs with unique, case-sensitive keys. As the column
// description of a SQLite table, the list order is the column order.
class KxProperties : public IMapConvertible
{
public:
    using iterator = QList<KxProperty>::iterator;
    using const_iterator = QList<KxProperty>::const_iterator;

    KxProperties() = default;
    KxProperties(const QVariantMap &map);               // in key order
    KxProperties(const QHash<QString, QVariant> &hash); // in hash order

    // Replaces the value of an existing key in place, else appends the pair.
    void insert(const QString &key, const QVariant &value);
    // A missing key yields a shared invalid value, which is read-only.
    const QVariant &get(const QString &key) const;
    const QVariant &operator[](const QString &key) const;
    // A missing key is first appended with an invalid value.
    QVariant &operator[](const QString &key);
    void remove(const QString &key);
    void clear();
    bool contains(const QString &key) const;
    int findIndex(const QString &key) const; // -1 when missing
    int count() const;
    QStringList keys() const;
    QString toJson() const; // compact, members in key order

    iterator begin() { return m_pairs.begin(); }
    iterator end() { return m_pairs.end(); }
    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }

    QVariantMap toMap() const override;
    // Inserts every entry without clearing: absent keys stay.
    void loadMap(const QVariantMap &map) override;

private:
    QList<KxProperty> m_pairs;
};
