#pragma once

#include <QString>

// Fetches the abbreviation of a business group for a session on the global
// pool, so the GUI thread never waits for the server. The name is written
// into the session when the reply comes back to the GUI thread, and the
// session is announced (event 21, which also saves it). A reply is dropped
// when a newer lookup for the same session was started meanwhile, when the
// session is gone, names another group, or got its group name elsewhere in
// the meantime. An empty or failed reply changes nothing.
class UnionNameLookup
{
public:
    // GUI thread only.
    static void start(const QString &sessionId, const QString &unionId);

private:
    static void apply(const QString &sessionId, const QString &unionId, const QString &name);
};
