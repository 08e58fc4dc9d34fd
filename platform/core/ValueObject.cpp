#include "platform/core/ValueObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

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

ValueObject::ValueObject(unsigned valueType)
    : m_params(std::make_shared<QHash<QString, QVariant>>())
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

ValueObject::ValueObject(std::shared_ptr<QHash<QString, QVariant>> params, unsigned valueType)
    : m_params(std::move(params))
    , m_valueType(valueType)
{
}

ValueObject::~ValueObject() = default;

ValueObject &ValueObject::operator=(const ValueObject &other)
{
    assignParams(*other.m_params, other.m_id);
    m_valueType = other.m_valueType;
    return *this;
}

void ValueObject::copy(const ValueObject &other)
{
    assignParams(*other.m_params, other.m_id);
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
    QVariantMap result;
    QVariantMap extend;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().startsWith(kBusinessPrefix))
            extend.insert(it.key(), it.value());
        else if (!it.key().startsWith(kTempPrefix))
            result.insert(it.key(), it.value());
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

QVariantMap ValueObject::toMap() const
{
    return mapFromParams(*m_params);
}

void ValueObject::loadMap(const QVariantMap &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != kExtendParamKey) {
            m_params->insert(it.key(), it.value());
            continue;
        }
        // A broken or empty text adds nothing; that is not an error.
        const QJsonDocument doc = QJsonDocument::fromJson(it.value().toString().toUtf8());
        const QJsonObject object = doc.object();
        if (object.isEmpty())
            continue;
        for (auto e = object.begin(); e != object.end(); ++e)
            m_params->insert(e.key(), variantFromJson(e.value()));
    }
    if (map.contains(kIdKey))
        m_id = m_params->value(kIdKey).toString();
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
        return *m_params;
    const QString prefix = group + QLatin1Char('_');
    QHash<QString, QVariant> result;
    for (auto it = m_params->cbegin(); it != m_params->cend(); ++it) {
        if (it.key().startsWith(prefix))
            result.insert(it.key().mid(prefix.size()), it.value());
    }
    return result;
}

bool ValueObject::containsExtendParam(const QString &key, const QString &group) const
{
    return m_params->contains(extendKey(key, group));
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
    // One look-up for both cases: a new key is made in place, an existing
    // one keeps its value when that compares equal.
    const int before = m_params->size();
    QVariant &stored = (*m_params)[key];
    if (m_params->size() != before || !(stored == value))
        stored = value;
}

void ValueObject::reserveParams(int count)
{
    m_params->reserve(count);
}

QVariant ValueObject::getParam(const QString &key) const
{
    return m_params->value(key);
}

QList<QString> ValueObject::getKeys() const
{
    return m_params->keys();
}

void ValueObject::removeParam(const QString &key)
{
    m_params->remove(key);
}

void ValueObject::clearParams()
{
    m_params->clear();
}

QHash<QString, QVariant> ValueObject::params() const
{
    return *m_params;
}

std::shared_ptr<QHash<QString, QVariant>> ValueObject::sharedParams() const
{
    return m_params;
}

void ValueObject::setCachedID(const QString &id)
{
    m_id = id;
}
