#include "platform/core/ValueObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <vector>

namespace {

const QString kIdKey = QStringLiteral("id");
const QString kNameKey = QStringLiteral("showname");
const QString kDataStatusKey = QStringLiteral("data_status");
const QString kExtendParamKey = QStringLiteral("extendParam");
const QString kBusinessPrefix = QStringLiteral("business_");
const QString kTempGroup = QStringLiteral("temp");
const QString kTempPrefix = QStringLiteral("temp_");

// JSON has one number type: every number comes back as a double, as the
// typed getters expect (QJsonValue::toVariant would give integers).
QVariant variantFromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array)
            list.append(variantFromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), variantFromJson(it.value()));
        return map;
    }
    default:
        return value.toVariant();
    }
}

bool sameMap(const QVariantMap &a, const QVariantMap &b);

// Exactly the same value: the same type all the way down, so that values
// Qt calls equal across types (1 and "1") never share a JSON text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() != b.userType())
        return false;
    if (a.userType() == QMetaType::QVariantMap)
        return sameMap(a.toMap(), b.toMap());
    if (a.userType() == QMetaType::QVariantHash || a.userType() == QMetaType::QVariantList)
        return false; // rare in extend parameters: not worth a comparison of their own
    return a == b;
}

bool sameMap(const QVariantMap &a, const QVariantMap &b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y) {
        if (x.key() != y.key() || !sameValue(x.value(), y.value()))
            return false;
    }
    return true;
}

// A cheap fingerprint of a key, kept beside it: a look-up compares the texts
// only of keys whose fingerprint matches, and never hashes into buckets.
inline quint32 keyTag(const QString &key)
{
    const int n = key.size();
    if (n == 0)
        return 0;
    const QChar *text = key.constData();
    return (quint32(n) << 24) ^ (quint32(text[n - 1].unicode()) << 10) ^ quint32(text[n / 2].unicode())
        ^ (quint32(text[(n * 3) / 4].unicode()) << 5);
}

QString extendKey(const QString &key, const QString &group)
{
    if (group.isEmpty())
        return key;
    // One allocation: objects are filled with many such keys at a time.
    QString full;
    full.reserve(group.size() + 1 + key.size());
    full.append(group).append(QLatin1Char('_')).append(key);
    return full;
}

} // namespace

// An object holds a couple of dozen parameters at most: a flat list, grown
// once to its typical size, costs one allocation where a hash costs one per
// entry, and a scan of fingerprints is as quick as a bucket look-up. Keys are
// implicitly shared texts, mostly the setters' constants, so storing one
// copies no characters.
struct ValueObject::Params
{
    struct Entry
    {
        QString key;
        QVariant value;
        quint32 tag;
    };

    int indexOf(const QString &key, quint32 tag) const
    {
        const int n = int(entries.size());
        for (int i = 0; i < n; ++i) {
            const Entry &entry = entries[size_t(i)];
            if (entry.tag == tag && (entry.key.constData() == key.constData() || entry.key == key))
                return i;
        }
        return -1;
    }

    const QVariant *find(const QString &key) const
    {
        const int i = indexOf(key, keyTag(key));
        return i < 0 ? nullptr : &entries[size_t(i)].value;
    }

    // Stores value unless an equal one is there (see setParam()).
    void set(const QString &key, quint32 tag, const QVariant &value)
    {
        const int i = indexOf(key, tag);
        if (i < 0) {
            entries.push_back({key, value, tag});
            return;
        }
        QVariant &stored = entries[size_t(i)].value;
        if (!(stored == value))
            stored = value;
    }

    // Stores value whatever is there.
    void put(const QString &key, const QVariant &value)
    {
        const quint32 tag = keyTag(key);
        const int i = indexOf(key, tag);
        if (i < 0)
            entries.push_back({key, value, tag});
        else
            entries[size_t(i)].value = value;
    }

    QHash<QString, QVariant> toHash() const
    {
        QHash<QString, QVariant> hash;
        hash.reserve(int(entries.size()));
        for (const Entry &entry : entries)
            hash.insert(entry.key, entry.value);
        return hash;
    }

    std::vector<Entry> entries;
};

namespace {

// The map form of a list of key/value pairs (see ValueObject::toMap()).
template<typename Iterator, typename KeyOf, typename ValueOf>
QVariantMap mapFromRange(Iterator begin, Iterator end, KeyOf keyOf, ValueOf valueOf)
{
    QVariantMap result;
    QVariantMap extend;
    for (auto it = begin; it != end; ++it) {
        const QString &key = keyOf(it);
        if (key.startsWith(kBusinessPrefix))
            extend.insert(key, valueOf(it));
        else if (!key.startsWith(kTempPrefix))
            result.insert(key, valueOf(it));
    }
    // Maps are made for every stored message and for its session each time:
    // most carry no extend parameters, and a session's (its members) rarely
    // change between two messages, so an empty text is made once and the
    // last text of each thread is kept for the same parameters.
    static const QString emptyExtend = QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Indented));
    if (extend.isEmpty()) {
        result.insert(kExtendParamKey, emptyExtend);
        return result;
    }
    thread_local QVariantMap lastExtend;
    thread_local QString lastText;
    if (lastText.isNull() || !sameMap(extend, lastExtend)) {
        lastText = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(extend)).toJson(QJsonDocument::Indented));
        lastExtend = extend;
    }
    result.insert(kExtendParamKey, lastText);
    return result;
}

} // namespace

ValueObject::ValueObject(unsigned valueType)
    : m_params(std::make_shared<Params>())
    , m_valueType(valueType)
{
}

ValueObject::ValueObject(const ValueObject &other)
    : IMapConvertible(other)
    , m_params(other.m_params)
    , m_id(other.m_id)
    , m_valueType(other.m_valueType)
{
}

ValueObject::ValueObject(SharedParams params, unsigned valueType)
    : m_params(std::move(params))
    , m_valueType(valueType)
{
}

ValueObject::~ValueObject() = default;

ValueObject &ValueObject::operator=(const ValueObject &other)
{
    assignFrom(other);
    m_valueType = other.m_valueType;
    return *this;
}

void ValueObject::copy(const ValueObject &other)
{
    assignFrom(other);
}

void ValueObject::assignFrom(const ValueObject &other)
{
    // Iterate a copy: other may share this object's map.
    const std::vector<Params::Entry> source = other.m_params->entries;
    for (const Params::Entry &entry : source)
        m_params->set(entry.key, entry.tag, entry.value);
    m_id = other.m_id;
}

void ValueObject::assignParams(const QHash<QString, QVariant> &params, const QString &id)
{
    // Iterate a copy: params may be this object's own (shared) map.
    const QHash<QString, QVariant> source = params;
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        setParam(it.key(), it.value());
    m_id = id;
}

QVariantMap ValueObject::mapFromParams(const QHash<QString, QVariant> &params)
{
    using It = QHash<QString, QVariant>::const_iterator;
    return mapFromRange(
        params.cbegin(), params.cend(), [](const It &it) -> const QString & { return it.key(); },
        [](const It &it) -> const QVariant & { return it.value(); });
}

QVariantMap ValueObject::toMap() const
{
    using It = std::vector<Params::Entry>::const_iterator;
    const std::vector<Params::Entry> &entries = m_params->entries;
    return mapFromRange(
        entries.cbegin(), entries.cend(), [](const It &it) -> const QString & { return it->key; },
        [](const It &it) -> const QVariant & { return it->value; });
}

void ValueObject::loadMap(const QVariantMap &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != kExtendParamKey) {
            m_params->put(it.key(), it.value());
            continue;
        }
        // A broken or empty text adds nothing; that is not an error.
        const QJsonDocument doc = QJsonDocument::fromJson(it.value().toString().toUtf8());
        const QJsonObject object = doc.object();
        if (object.isEmpty())
            continue;
        for (auto e = object.begin(); e != object.end(); ++e)
            m_params->put(e.key(), variantFromJson(e.value()));
    }
    if (map.contains(kIdKey))
        m_id = getParam(kIdKey).toString();
}

void ValueObject::setID(QString id)
{
    if (id.isEmpty())
        return;
    m_id = id;
    setParam(kIdKey, id);
}

QString ValueObject::getID() const
{
    return m_id;
}

void ValueObject::setName(QString name)
{
    setParam(kNameKey, name);
}

QString ValueObject::getName() const
{
    return getParam(kNameKey).toString();
}

void ValueObject::setExtendParam(const QString &key, const QVariant &value, const QString &group)
{
    if (key.isEmpty())
        return;
    setParam(extendKey(key, group), value);
}

QVariant ValueObject::getExtendParam(const QString &key, const QString &group) const
{
    return getParam(extendKey(key, group));
}

QHash<QString, QVariant> ValueObject::getExtendParams(const QString &group) const
{
    if (group.isEmpty())
        return m_params->toHash();
    const QString prefix = group + QLatin1Char('_');
    QHash<QString, QVariant> result;
    for (const Params::Entry &entry : m_params->entries) {
        if (entry.key.startsWith(prefix))
            result.insert(entry.key.mid(prefix.size()), entry.value);
    }
    return result;
}

bool ValueObject::containsExtendParam(const QString &key, const QString &group) const
{
    return m_params->find(extendKey(key, group)) != nullptr;
}

void ValueObject::setTempParam(const QString &key, const QVariant &value)
{
    setParam(extendKey(key, kTempGroup), value);
}

QVariant ValueObject::getTempParam(const QString &key) const
{
    return getParam(extendKey(key, kTempGroup));
}

void ValueObject::setDataStatus(unsigned status)
{
    setParam(kDataStatusKey, status);
}

unsigned ValueObject::getDataStatus() const
{
    return getParam(kDataStatusKey).toUInt();
}

unsigned ValueObject::getValueType() const
{
    return m_valueType;
}

void ValueObject::setParam(const QString &key, const QVariant &value)
{
    if (key.isEmpty())
        return;
    m_params->set(key, keyTag(key), value);
}

void ValueObject::reserveParams(int count)
{
    m_params->entries.reserve(size_t(qMax(0, count)));
}

QVariant ValueObject::getParam(const QString &key) const
{
    const QVariant *value = m_params->find(key);
    return value ? *value : QVariant();
}

QList<QString> ValueObject::getKeys() const
{
    QList<QString> keys;
    keys.reserve(int(m_params->entries.size()));
    for (const Params::Entry &entry : m_params->entries)
        keys.append(entry.key);
    return keys;
}

void ValueObject::removeParam(const QString &key)
{
    const int i = m_params->indexOf(key, keyTag(key));
    if (i >= 0)
        m_params->entries.erase(m_params->entries.begin() + i);
}

void ValueObject::clearParams()
{
    m_params->entries.clear();
}

QHash<QString, QVariant> ValueObject::params() const
{
    return m_params->toHash();
}

ValueObject::SharedParams ValueObject::sharedParams() const
{
    return m_params;
}

void ValueObject::setCachedID(const QString &id)
{
    m_id = id;
}
