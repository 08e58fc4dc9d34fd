#pragma once

#include "platform/core/IMapConvertible.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

// An object whose data live in a map of named values rather than in fields.
//
// Key conventions: plain parameters under their own key; extend parameters
// under "<group>_<key>" (the key alone for an empty group), of which only the
// "business_" ones reach toMap(), packed as JSON into "extendParam";
// temporary parameters under "temp_<key>", kept in memory only.
//
// Sharing: the copy constructor shares the parameter map with its source, so
// a setter on either is seen by both. Assignment and copy() write values into
// the own map and never re-point it. There is no lock: a value object of the
// context is owned by the window thread, other threads work on copies made
// by assignment or copy() (see DESIGN.md, Threads).
//
// No virtual destructor: value objects are destroyed through their own type.
class ValueObject : public IMapConvertible
{
public:
    explicit ValueObject(unsigned valueType = 5);
    ValueObject(const ValueObject &other);
    ValueObject &operator=(const ValueObject &other);
    ~ValueObject();

    // Like assignment, but keeps this object's value type.
    void copy(const ValueObject &other);

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;

    virtual void setID(QString id); // an empty id is ignored
    QString getID() const;

    void setName(QString name);
    QString getName() const;

    void setExtendParam(const QString &key, const QVariant &value, const QString &group);
    void setExtendParam(const QString &key, QVariant &&value, const QString &group); // the same, taking value
    QVariant getExtendParam(const QString &key, const QString &group) const;
    // Parameters of the group with the "<group>_" prefix cut off; every
    // parameter under its full key for an empty group.
    QHash<QString, QVariant> getExtendParams(const QString &group) const;
    bool containsExtendParam(const QString &key, const QString &group) const;

    void setTempParam(const QString &key, const QVariant &value);
    QVariant getTempParam(const QString &key) const;

    void setDataStatus(unsigned status);
    unsigned getDataStatus() const;

    unsigned getValueType() const;

    // Moves the parameters into storage of their exact size when this
    // object alone holds them and much of its room is unused: for objects
    // made with room to spare that are then kept for long. Parameters shared
    // with other objects stay as they are, shared.
    void squeeze();

    // Once an object is watched, every change of its parameters, through it
    // or any object sharing them, advances one process-wide count. Whoever
    // keeps something derived from the parameters of many objects (a
    // session's time order of its messages) knows it still holds while the
    // count stands where it stood. Watching cannot be undone.
    static void watchChanges(const ValueObject &object);
    static quint64 watchedChanges();

protected:
    // The parameter storage; opaque outside ValueObject.
    struct Params;

    // A counted reference to a parameter storage: every copy refers to the
    // same parameters. The count is atomic; the parameters are not.
    class SharedParams
    {
    public:
        explicit SharedParams(Params *adopted = nullptr) noexcept : m_params(adopted) {}
        SharedParams(const SharedParams &other) noexcept;
        SharedParams(SharedParams &&other) noexcept : m_params(other.m_params) { other.m_params = nullptr; }
        SharedParams &operator=(SharedParams other) noexcept
        {
            std::swap(m_params, other.m_params);
            return *this;
        }
        ~SharedParams();

        Params *get() const noexcept { return m_params; }
        Params *operator->() const noexcept { return m_params; }
        Params &operator*() const noexcept { return *m_params; }

    private:
        Params *m_params;
    };

    ValueObject(SharedParams params, unsigned valueType);
    // Room for capacity parameters in the storage's own block, for objects
    // that are made by the thousand with a known number of parameters.
    ValueObject(unsigned valueType, int capacity);
    // For objects made by the thousand with parameters in common: this object
    // holds model's parameters and model's value type, but stores only what
    // is set here to a different value (room for capacity such in its own
    // block); the rest is read from model's parameters as they stand now,
    // shared by every object made from model until model changes. model
    // reads and writes as before.
    ValueObject(ValueObject &model, int capacity);

    // Stores value unless the stored one already compares equal to it, so an
    // equal value of another type keeps the stored type.
    void setParam(const QString &key, QVariant value);
    QVariant getParam(const QString &key) const;
    // The stored value without a copy, or a null variant; valid until the
    // parameters change.
    const QVariant &paramRef(const QString &key) const;
    QList<QString> getKeys() const;
    void reserveParams(int count); // room for count parameters, filled without regrowing

    void removeParam(const QString &key);
    void clearParams(); // seen by every object sharing the map
    QHash<QString, QVariant> params() const; // a snapshot
    SharedParams sharedParams() const;
    // A storage of its own holding the same values, made in one pass.
    SharedParams detachedParams() const;
    // detachedParams(), with the values moved instead of copied when no
    // other object shares this storage; this object is then left without
    // parameters (its cached id stays).
    SharedParams takeParams();
    void setCachedID(const QString &id); // the "id" parameter stays as it is

    // setParam() of every entry, then the cached id becomes id. Safe when
    // params is a snapshot of this object's own map.
    void assignParams(const QHash<QString, QVariant> &params, const QString &id);

    // The map form of a parameter hash (see toMap()).
    static QVariantMap mapFromParams(const QHash<QString, QVariant> &params);

private:
    void assignFrom(const ValueObject &other);

    SharedParams m_params;
    QString m_id;
    quint32 m_valueType;
};
