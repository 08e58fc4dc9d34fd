#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"
#include "platform/services/SqliteDB.h"

#include <QList>

// The sessions and messages of one organisation and user: tables
// "kx_session" and "kx_message" in localdb/<organisation>_<user>_msgs.db.
//
// Threads: any thread (SqliteDB serialises the statements).
class MessageDB : public SqliteDB
{
public:
    MessageDB(const QString &organisationId, const QString &userId);

    bool saveSession(const KXSession &session);
    QList<KXSession> loadSessions();
    bool deleteSession(const QString &sessionId); // its messages too

    bool saveMessage(const KXMessage &message);
    // count <= 0: all of the session's messages; else the count newest by time.
    QList<KXMessage> loadMessages(const QString &sessionId, int count);
    bool clearMessages(const QString &sessionId);
    bool removeMessage(const QString &id);

    // Each in one transaction on a connection of its own: all or nothing.
    // A writer on another connection waits for it (SQLite's busy wait).
    bool saveMessages(const QList<KXMessage> &messages);
    bool replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep);

protected:
    void registerTables() override;

private:
    bool inTransaction(const QString &clearSessionId, const QList<KXMessage> &messages);
};
