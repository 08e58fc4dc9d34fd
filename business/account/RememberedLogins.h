#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class KXLoginInfo;

// The logins remembered on this machine as the login dialog offers them. The
// source is read afresh on every call, so a login stored or forgotten in the
// meantime counts. GUI thread.
class RememberedLogins
{
public:
    struct Entry
    {
        QString id;
        bool rememberPassword = false;
        QString password; // only shown when rememberPassword
        bool autoLogin = false;
    };
    // A null source stands for none remembered.
    using Source = std::function<QList<KXLoginInfo>()>;

    RememberedLogins(); // the platform's logins

    void setSource(Source source) { m_source = std::move(source); }

    // The most recent login first; logins of one time keep the source's order.
    QList<Entry> byRecency() const;
    // The account's login, its id compared without regard to case.
    std::optional<Entry> find(const QString &id) const;
    // Whether the account logged in here before, its id compared exactly.
    bool contains(const QString &id) const;
    // Deletes the account's remembered login from the platform's store.
    static void forget(const QString &id);

private:
    QList<KXLoginInfo> logins() const;

    Source m_source;
};
