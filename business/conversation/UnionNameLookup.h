#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Fetches the abbreviation of a business group for a session on the global
// pool, so the GUI thread never waits for the server. The name is written
// into the session when the reply comes back to the GUI thread, and the
// session is announced (event 21, which also saves it). A reply is dropped
// when a newer lookup for the same session was started meanwhile, when the
// session is gone, names another group, or got its group name elsewhere in
// the meantime. An empty or failed reply changes nothing.
class UnionNameLookup : public QObject
{
    Q_OBJECT
public:
    // GUI thread only.
    static void start(const QString &sessionId, const QString &unionId);

private:
    UnionNameLookup(const QString &sessionId, const QString &unionId);
    void onReply(std::unique_ptr<QString> name);

    QString m_sessionId;
    QString m_unionId;
};
