/*
 * Keeps one user's sessions and messages for one organisation in a local SQLite database. Both
 * tables are keyed by "id", and a message points to its session through session_id; the base class
 * does the reading and writing of rows.
 */
#include "business/shell/MessageDB.h"

namespace {

const QString kSessionTable = QStringLiteral("kx_session");
const QString kMessageTable = QStringLiteral("kx_message");
const QString kSessionColumn = QStringLiteral("session_id");

} // namespace

// Organisation "7" and user "42" give the name "7_42_msgs", so each pair has its own database.
MessageDB::MessageDB(const QString &organisationId, const QString &userId)
    : SqliteDB(QStringLiteral("%1_%2_msgs").arg(organisationId, userId), false)
{
}

void MessageDB::registerTables()
{
    // The columns come from the map of a default-made record, so a key added to toMap() also
    // changes what is registered here.
    registeTable(kSessionTable, QStringLiteral("id"), KxProperties(KXSession().toMap()));
    registeTable(kMessageTable, QStringLiteral("id"), KxProperties(KXMessage().toMap()));
}

bool MessageDB::saveSession(const KXSession &session)
{
    return replace(kSessionTable, session);
}

QList<KXSession> MessageDB::loadSessions()
{
    QList<KXSession> rows;
    queryList(QStringLiteral("select * from %1 where 1=1").arg(quoteIdentifier(kSessionTable)), {}, rows);
    return rows;
}

bool MessageDB::deleteSession(const QString &sessionId)
{
    // The result is kept rather than tested at once, so the session row is removed even if
    // clearing its messages failed; true needs both.
    const bool messages = clearMessages(sessionId);
    return remove(kSessionTable, sessionId) && messages;
}

bool MessageDB::saveMessage(const KXMessage &message)
{
    return replace(kMessageTable, message);
}

QList<KXMessage> MessageDB::loadMessages(const QString &sessionId, int count)
{
    QString sql = QStringLiteral("select * from %1 where 1=1 and %2=?")
                      .arg(quoteIdentifier(kMessageTable), quoteIdentifier(kSessionColumn));
    // A count of 20 gives the 20 latest messages, newest first. With 0 or less the query has
    // neither limit nor order, so all rows come in no promised order.
    if (count > 0)
        sql += QStringLiteral(" order by %1 desc limit %2 offset 0")
                   .arg(quoteIdentifier(QStringLiteral("msg_time")))
                   .arg(count);
    QList<KXMessage> rows;
    queryList(sql, {sessionId}, rows);
    return rows;
}

bool MessageDB::clearMessages(const QString &sessionId)
{
    return remove(kMessageTable, kSessionColumn, sessionId);
}

bool MessageDB::removeMessage(const QString &id)
{
    return remove(kMessageTable, id);
}
