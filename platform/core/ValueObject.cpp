#include "platform/core/ValueObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <atomic>
#include <cstring>
#include <new>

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

// One of 64 bits for a key, from its length and two of its characters: a
// storage keeps the bits of its keys, and a key whose bit is clear is known to
// be missing without looking at any stored key.
inline quint64 keyBit(const QString &key)
{
    const int n = key.size();
    if (n == 0)
        return 1;
    const QChar *text = key.constData();
    return quint64(1) << ((quint32(n) * 7 + text[n - 1].unicode() + text[n / 2].unicode() * 3) & 63);
}

std::atomic<quint64> g_watchedChanges{0};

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

// An object holds a couple of dozen parameters at most: a flat list costs one
// allocation where a hash costs one per entry, and is scanned as quickly as a
// bucket is found. The list starts in the storage's own block; one that grows
// past it moves to a block of its own. Keys are implicitly shared texts,
// mostly the setters' constants, so storing one copies no characters.
struct ValueObject::Params
{
    struct Entry
    {
        QString key;
        QVariant value;
    };

    QAtomicInt ref;
    int size = 0;
    int capacity = 0;
    bool watched = false; // see ValueObject::watchChanges()
    quint64 bits = 0;     // keyBit() of every own key
    Entry *entries = nullptr;
    // Values shared with other storages, read under a key this one has no
    // entry for. A shared storage is never changed and has no base itself.
    Params *base = nullptr;

    Entry *inlineEntries() { return reinterpret_cast<Entry *>(this + 1); }

    static Params *create(int capacity)
    {
        static_assert(alignof(Entry) <= alignof(Params), "entries follow the header");
        capacity = qMax(0, capacity);
        void *block = ::operator new(sizeof(Params) + size_t(capacity) * sizeof(Entry));
        auto *params = new (block) Params;
        params->ref.storeRelaxed(1);
        params->capacity = capacity;
        params->entries = params->inlineEntries();
        return params;
    }

    static void destroy(Params *params)
    {
        params->destroyEntries(); // nobody is left to see a change
        params->releaseBase();
        if (params->entries != params->inlineEntries())
            ::operator delete(params->entries);
        params->~Params();
        ::operator delete(params);
    }

    void changed()
    {
        if (watched)
            g_watchedChanges.fetch_add(1, std::memory_order_relaxed);
    }

    void destroyEntries()
    {
        for (int i = 0; i < size; ++i)
            entries[i].~Entry();
        size = 0;
        bits = 0;
    }

    void releaseBase()
    {
        Params *shared = base;
        base = nullptr;
        if (shared && !shared->ref.deref())
            destroy(shared);
    }

    void clear()
    {
        if (size > 0 || base)
            changed();
        destroyEntries();
        releaseBase();
    }

    // The base's values become own entries; the content stays as it was.
    void flatten()
    {
        if (!base)
            return;
        reserve(size + base->size);
        for (int j = 0; j < base->size; ++j) {
            const Entry &entry = base->entries[j];
            const quint64 bit = keyBit(entry.key);
            if (indexOf(entry.key, bit) < 0)
                append(entry.key, bit, QVariant(entry.value));
        }
        releaseBase();
    }

    void reserve(int count)
    {
        if (count <= capacity)
            return;
        auto *grown = static_cast<Entry *>(::operator new(size_t(count) * sizeof(Entry)));
        for (int i = 0; i < size; ++i) {
            new (grown + i) Entry(std::move(entries[i]));
            entries[i].~Entry();
        }
        if (entries != inlineEntries())
            ::operator delete(entries);
        entries = grown;
        capacity = count;
    }

    int indexOf(const QString &key, quint64 bit) const
    {
        if (!(bits & bit))
            return -1;
        const int n = key.size();
        const QChar *text = key.constData();
        for (int i = 0; i < size; ++i) {
            const QString &stored = entries[i].key;
            if (stored.size() == n
                && (stored.constData() == text || std::memcmp(stored.constData(), text, size_t(n) * sizeof(QChar)) == 0))
                return i;
        }
        return -1;
    }

    const QVariant *find(const QString &key) const
    {
        const quint64 bit = keyBit(key);
        int i = indexOf(key, bit);
        if (i >= 0)
            return &entries[i].value;
        if (base && (i = base->indexOf(key, bit)) >= 0)
            return &base->entries[i].value;
        return nullptr;
    }

    void append(const QString &key, quint64 bit, QVariant &&value)
    {
        QString stored = key; // key may be one of ours, which growing moves
        if (size == capacity)
            reserve(capacity < 8 ? 8 : capacity + capacity / 2);
        new (entries + size) Entry{std::move(stored), std::move(value)};
        ++size;
        bits |= bit;
    }

    // Stores value unless an equal one is there (see setParam()).
    void set(const QString &key, QVariant &&value)
    {
        const quint64 bit = keyBit(key);
        const int i = indexOf(key, bit);
        if (i < 0) {
            int shared = -1;
            if (base && (shared = base->indexOf(key, bit)) >= 0 && base->entries[shared].value == value)
                return; // the shared value stands for it
            append(key, bit, std::move(value));
            changed();
        } else if (!(entries[i].value == value)) {
            entries[i].value = std::move(value);
            changed();
        }
    }

    // Stores value whatever is there.
    void put(const QString &key, const QVariant &value)
    {
        const quint64 bit = keyBit(key);
        const int i = indexOf(key, bit);
        if (i < 0)
            append(key, bit, QVariant(value));
        else
            entries[i].value = value;
        changed();
    }

    void remove(const QString &key)
    {
        flatten();
        const int i = indexOf(key, keyBit(key));
        if (i < 0)
            return;
        changed();
        for (int j = i; j + 1 < size; ++j)
            entries[j] = std::move(entries[j + 1]);
        entries[size - 1].~Entry();
        --size;
        bits = 0;
        for (int j = 0; j < size; ++j)
            bits |= keyBit(entries[j].key);
    }

    int count() const { return size + (base ? base->size : 0); } // at least the number of values

    // f(entry) for every value: own entries, then shared ones under no own key.
    template<typename F>
    void forEach(F f) const
    {
        for (int i = 0; i < size; ++i)
            f(entries[i]);
        if (!base)
            return;
        for (int j = 0; j < base->size; ++j) {
            const Entry &entry = base->entries[j];
            if (indexOf(entry.key, keyBit(entry.key)) < 0)
                f(entry);
        }
    }

    // Own entries only (the values read from a base are not among them).
    Entry *begin() { return entries; }
    Entry *end() { return entries + size; }

    QHash<QString, QVariant> toHash() const
    {
        QHash<QString, QVariant> hash;
        hash.reserve(count());
        forEach([&hash](const Entry &entry) { hash.insert(entry.key, entry.value); });
        return hash;
    }
};

ValueObject::SharedParams::SharedParams(const SharedParams &other) noexcept
    : m_params(other.m_params)
{
    if (m_params)
        m_params->ref.ref();
}

ValueObject::SharedParams::~SharedParams()
{
    if (m_params && !m_params->ref.deref())
        Params::destroy(m_params);
}

namespace {

// The map form of a list of key/value pairs (see ValueObject::toMap()).
// visit(f) calls f(key, value) for each pair.
template<typename Visit>
QVariantMap mapFromPairs(Visit visit)
{
    QVariantMap result;
    QVariantMap extend;
    visit([&result, &extend](const QString &key, const QVariant &value) {
        if (key.startsWith(kBusinessPrefix))
            extend.insert(key, value);
        else if (!key.startsWith(kTempPrefix))
            result.insert(key, value);
    });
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

namespace {

// Users, sessions and the like: most have fewer parameters than this.
constexpr int kDefaultCapacity = 8;

} // namespace

ValueObject::ValueObject(unsigned valueType)
    : ValueObject(valueType, kDefaultCapacity)
{
}

ValueObject::ValueObject(unsigned valueType, int capacity)
    : m_params(Params::create(capacity))
    , m_valueType(valueType)
{
}

ValueObject::ValueObject(ValueObject &model, int capacity)
    : IMapConvertible(model)
    , m_params(Params::create(capacity))
    , m_id(model.m_id)
    , m_valueType(model.m_valueType)
{
    Params *current = model.m_params.get();
    Params *shared = nullptr;
    if (current->base && current->size == 0) {
        shared = current->base; // set aside before, and nothing set since
        shared->ref.ref();
    } else if (current->ref.loadRelaxed() == 1) {
        // model's storage is shared from now on and never changed again:
        // model reads it through a storage of its own on top of it.
        current->flatten();
        Params *own = Params::create(0);
        own->watched = current->watched;
        own->base = current;
        current->ref.ref(); // held by own->base
        model.m_params = SharedParams(own);
        shared = current;
        shared->ref.ref();
    } else {
        // Other objects share model's storage and may change it: a copy is shared.
        SharedParams copy = model.detachedParams();
        shared = copy.get();
        shared->ref.ref();
    }
    m_params->base = shared;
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
    if (other.m_params.get() == m_params.get()) {
        m_id = other.m_id; // the same parameters already
        return;
    }
    m_params->reserve(m_params->size + other.m_params->count());
    Params *own = m_params.get();
    other.m_params->forEach([own](const Params::Entry &entry) { own->set(entry.key, QVariant(entry.value)); });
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
    return mapFromPairs([&params](auto f) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            f(it.key(), it.value());
    });
}

QVariantMap ValueObject::toMap() const
{
    const Params *params = m_params.get();
    return mapFromPairs([params](auto f) {
        params->forEach([&f](const Params::Entry &entry) { f(entry.key, entry.value); });
    });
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
    if (group.isEmpty())
        setParam(key, value); // the key is the full name: no copy of it
    else
        setParam(extendKey(key, group), value);
}

void ValueObject::setExtendParam(const QString &key, QVariant &&value, const QString &group)
{
    if (key.isEmpty())
        return;
    if (group.isEmpty())
        setParam(key, std::move(value));
    else
        setParam(extendKey(key, group), std::move(value));
}

QVariant ValueObject::getExtendParam(const QString &key, const QString &group) const
{
    return group.isEmpty() ? getParam(key) : getParam(extendKey(key, group));
}

QHash<QString, QVariant> ValueObject::getExtendParams(const QString &group) const
{
    if (group.isEmpty())
        return m_params->toHash();
    const QString prefix = group + QLatin1Char('_');
    QHash<QString, QVariant> result;
    m_params->forEach([&result, &prefix](const Params::Entry &entry) {
        if (entry.key.startsWith(prefix))
            result.insert(entry.key.mid(prefix.size()), entry.value);
    });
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

void ValueObject::watchChanges(const ValueObject &object)
{
    object.m_params->watched = true;
}

quint64 ValueObject::watchedChanges()
{
    return g_watchedChanges.load(std::memory_order_relaxed);
}

void ValueObject::setParam(const QString &key, QVariant value)
{
    if (key.isEmpty())
        return;
    m_params->set(key, std::move(value));
}

void ValueObject::reserveParams(int count)
{
    m_params->reserve(count);
}

QVariant ValueObject::getParam(const QString &key) const
{
    const QVariant *value = m_params->find(key);
    return value ? *value : QVariant();
}

const QVariant &ValueObject::paramRef(const QString &key) const
{
    static const QVariant none;
    const QVariant *value = m_params->find(key);
    return value ? *value : none;
}

QList<QString> ValueObject::getKeys() const
{
    QList<QString> keys;
    keys.reserve(m_params->count());
    m_params->forEach([&keys](const Params::Entry &entry) { keys.append(entry.key); });
    return keys;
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
    return m_params->toHash();
}

ValueObject::SharedParams ValueObject::sharedParams() const
{
    return m_params;
}

void ValueObject::squeeze()
{
    // Below this much unused room the new storage would save less than the
    // allocation costs.
    constexpr int kSqueezeSlack = 4;
    Params *params = m_params.get();
    if (params->ref.loadRelaxed() != 1 || params->capacity - params->size < kSqueezeSlack)
        return;
    Params *exact = Params::create(params->size);
    for (int i = 0; i < params->size; ++i)
        new (exact->entries + i) Params::Entry(std::move(params->entries[i]));
    exact->size = params->size;
    exact->bits = params->bits;
    exact->watched = params->watched;
    exact->base = params->base; // the values read from a model go on being read
    params->base = nullptr;
    m_params = SharedParams(exact);
}

ValueObject::SharedParams ValueObject::detachedParams() const
{
    // The keys are distinct already: appended without a look-up each.
    Params *copy = Params::create(m_params->count());
    m_params->forEach([copy](const Params::Entry &entry) {
        copy->append(entry.key, keyBit(entry.key), QVariant(entry.value));
    });
    return SharedParams(copy);
}

ValueObject::SharedParams ValueObject::takeParams()
{
    // Values read from a model are shared: those are copied with the rest.
    if (m_params->ref.loadAcquire() != 1 || m_params->base)
        return detachedParams();
    // Moving a value skips the type dispatch of copying it and of destroying
    // the original, which cost more than the rest of handing an object over.
    Params *taken = Params::create(m_params->size);
    for (Params::Entry &entry : *m_params)
        new (taken->entries + taken->size++) Params::Entry{std::move(entry.key), std::move(entry.value)};
    taken->bits = m_params->bits;
    m_params->clear();
    return SharedParams(taken);
}

void ValueObject::setCachedID(const QString &id)
{
    m_id = id;
}
