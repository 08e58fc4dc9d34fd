/*
 * Reads and writes sessions and messages in two tables of one database per organisation and user.
 * Single rows and queries go through SqliteDB's generic calls. Batches of messages go through
 * inTransaction(), which opens its own connection, optionally deletes a session's messages,
 * inserts the new ones and then commits or rolls back. Messages are tied to their session by the
 * session_id column.
 */
#include "business/stores/MessageDB.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kSessionTable = QStringLiteral("kx_session");
const QString kMessageTable = QStringLiteral("kx_message");
const QString kSessionColumn = QStringLiteral("session_id");

Q_LOGGING_CATEGORY(lcSqlite, "sqlite")

} // namespace

MessageDB::MessageDB(const QString &organisationId, const QString &userId)
    : SqliteDB(QStringLiteral("%1_%2_msgs").arg(organisationId, userId), false)
{
}

void MessageDB::registerTables()
{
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

// The messages go first, then the session row, as two separate calls and not one transaction.
// remove() stands left of &&, so the session row is deleted even when clearing the messages
// failed; the result is true when both succeeded.
bool MessageDB::deleteSession(const QString &sessionId)
{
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
    // With count 20 the result holds at most 20 messages, newest first. With 0 or less there is no
    // "order by", so the order of the rows is not promised.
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

bool MessageDB::saveMessages(const QList<KXMessage> &messages)
{
    return inTransaction(QString(), messages);
}

bool MessageDB::replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep)
{
    return inTransaction(sessionId, keep);
}

// Shared body of saveMessages() and replaceSessionMessages(). An empty clearSessionId skips the
// delete, and an empty message list skips the insert, so replacing with an empty list just clears
// the session. ok carries the first failure past the remaining steps to the rollback.
bool MessageDB::inTransaction(const QString &clearSessionId, const QList<KXMessage> &messages)
{
    // The first statement through the store creates its tables.
    QList<QVariantMap> none;
    // "where 0" matches no row: the query is run for its side effect, and none stays empty.
    if (!queryList(QStringLiteral("select * from %1 where 0").arg(quoteIdentifier(kMessageTable)), {}, none))
        return false;

    bool ok = false;
    // Declared outside the inner block, because the connection can be removed only after db and
    // the queries on it are destroyed; Qt warns about a connection still in use otherwise.
    QString connectionName;
    {
        QSqlDatabase db = getDB();
        connectionName = db.connectionName();
        if (db.open()) {
            QSqlQuery query(db);
            // Take the write lock at once, so that the transaction never has
            // to give up half-way to another writer.
            ok = query.exec(QStringLiteral("begin immediate"));
            if (ok && !clearSessionId.isEmpty()) {
                query.prepare(QStringLiteral("delete from %1 where %2=?")
                                  .arg(quoteIdentifier(kMessageTable), quoteIdentifier(kSessionColumn)));
                query.addBindValue(clearSessionId);
                ok = query.exec();
            }
            // The column names come from the table itself, so the insert fits the table as it
            // stands in the file.
            QStringList columns;
            if (ok) {
                QSqlQuery info(db);
                ok = info.exec(QStringLiteral("pragma table_info(%1)").arg(quoteIdentifier(kMessageTable)));
                while (ok && info.next())
                    columns << info.value(QStringLiteral("name")).toString();
            }
            if (ok && !messages.isEmpty()) {
                QStringList names;
                QStringList marks;
                // Names and marks grow together: three columns give three names and "?,?,?", and
                // position c means the same column in both.
                for (const QString &column : columns) {
                    names << quoteIdentifier(column);
                    marks << QStringLiteral("?");
                }
                QSqlQuery insert(db);
                ok = insert.prepare(QStringLiteral("replace into %1 (%2) values (%3)")
                                        .arg(quoteIdentifier(kMessageTable), names.join(QLatin1Char(',')),
                                             marks.join(QLatin1Char(','))));
                // The statement is prepared once and run again with new values for each message;
                // the loop ends at the first failure.
                for (int i = 0; ok && i < messages.size(); ++i) {
                    const QVariantMap map = messages.at(i).toMap();
                    // A column missing from the message's map is bound as null, and a map key
                    // without a column is ignored.
                    for (int c = 0; c < columns.size(); ++c)
                        insert.bindValue(c, map.value(columns.at(c)));
                    ok = insert.exec();
                    if (!ok)
                        qCWarning(lcSqlite).noquote() << "batch save failed:" << insert.lastError().text();
                }
            }
            if (ok)
                ok = query.exec(QStringLiteral("commit"));
            if (!ok) {
                // After a failed insert the reason is in the warning above, since query itself ran
                // no failing statement.
                qCWarning(lcSqlite).noquote() << "transaction rolled back:" << query.lastError().text();
                QSqlQuery(db).exec(QStringLiteral("rollback"));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}
