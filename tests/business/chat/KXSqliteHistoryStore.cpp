/*
 * Keeps sessions and messages in an SQLite file, with the full object as JSON in a data column and
 * the fields needed for searching in columns of their own. The public operations take the same
 * mutex before they use the store's one connection, and the insert helpers expect it to be held
 * already. Single saves stand alone, while saving a batch and replacing a session's messages each
 * run in a transaction. Loading rebuilds the objects from the JSON, not from the other columns.
 */
#include "tests/business/chat/KXSqliteHistoryStore.h"

#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QByteArray toJson(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Text that is not a JSON object gives an empty map, not an error.
QVariantMap fromJson(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

// A random connection name lets several stores exist side by side in one process, even on the same
// file.
KXSqliteHistoryStore::KXSqliteHistoryStore(const QString &file)
    : m_connection(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    db.open();
    QSqlQuery query(db);
    // With a write-ahead log, readers can go on during a write. Together with NORMAL this saves
    // disk syncs, at the price that the latest commits may be lost in a power failure.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS message (id TEXT PRIMARY KEY, session_id TEXT, msg_time INTEGER, data BLOB)"));
    // Covers both the session filter and the time order of the queries below, so SQLite need not
    // sort the rows.
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS message_session ON message (session_id, msg_time)"));
    query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS session (id TEXT PRIMARY KEY, data BLOB)"));
}

KXSqliteHistoryStore::~KXSqliteHistoryStore()
{
    // The handle is a temporary that is gone before the next line, because removeDatabase()
    // expects no handle to be in use. The false keeps the lookup from opening a closed connection
    // again.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void KXSqliteHistoryStore::SaveSession(const KXSession &session)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO session (id, data) VALUES (?, ?)"));
    query.addBindValue(session.getID());
    query.addBindValue(toJson(session.toMap()));
    query.exec();
}

QMap<QString, KXSession> KXSqliteHistoryStore::LoadSession()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QMap<QString, KXSession> sessions;
    QSqlQuery query(QStringLiteral("SELECT data FROM session"), QSqlDatabase::database(m_connection));
    while (query.next()) {
        KXSession session;
        session.loadMap(fromJson(query.value(0).toByteArray()));
        sessions.insert(session.getID(), session);
    }
    return sessions;
}

// The messages go first. These are two separate statements, so an interruption between them leaves
// a session without messages rather than messages without a session.
void KXSqliteHistoryStore::DeleteSession(const KXSession &session)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("DELETE FROM message WHERE session_id = ?"));
    query.addBindValue(session.getID());
    query.exec();
    query.prepare(QStringLiteral("DELETE FROM session WHERE id = ?"));
    query.addBindValue(session.getID());
    query.exec();
}

// The caller must hold m_mutex. The statement is prepared once and can then be run for many
// messages.
QSqlQuery KXSqliteHistoryStore::insertStatement()
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO message (id, session_id, msg_time, data) VALUES (?, ?, ?, ?)"));
    return query;
}

// Binds by position, so the order here must match the columns in insertStatement(). A message
// whose id is already stored replaces the old row.
bool KXSqliteHistoryStore::insertMessage(QSqlQuery &query, const KXMessage &message)
{
    query.bindValue(0, message.getID());
    query.bindValue(1, message.getSessionId());
    query.bindValue(2, qint64(message.getTime()));
    query.bindValue(3, toJson(message.toMap()));
    return query.exec();
}

void KXSqliteHistoryStore::SaveMessage(const KXMessage &message)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // Counts the call whatever the insert returns, while saveMessages() counts messages after a
    // successful commit.
    ++m_saves;
    QSqlQuery query = insertStatement();
    insertMessage(query, message);
}

// Stores the whole list or nothing: if the third of five messages fails, the first two are rolled
// back and m_saves stays as it was. An empty list succeeds.
bool KXSqliteHistoryStore::saveMessages(const QList<KXMessage> &messages)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return false;
    bool ok = true;
    {
        // The inner block ends the statement before the commit or rollback, which an active
        // statement could hinder.
        QSqlQuery query = insertStatement();
        for (const KXMessage &message : messages) {
            ok = insertMessage(query, message);
            if (!ok)
                break;
        }
    }
    if (ok && db.commit()) {
        m_saves += messages.size();
        return true;
    }
    db.rollback();
    return false;
}

// Descending order makes the limit pick the newest messages. The map is keyed by message id,
// though, so the result is in id order and a caller that needs time order has to sort.
QMap<QString, KXMessage> KXSqliteHistoryStore::LoadMessage(QString sessionId, int count)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QMap<QString, KXMessage> messages;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT data FROM message WHERE session_id = ? ORDER BY msg_time DESC LIMIT ?"));
    query.addBindValue(sessionId);
    // SQLite reads a negative limit as no limit, so a count of 0 or less loads the whole session.
    query.addBindValue(count > 0 ? count : -1);
    query.exec();
    while (query.next()) {
        KXMessage message;
        message.loadMap(fromJson(query.value(0).toByteArray()));
        messages.insert(message.getID(), message);
    }
    return messages;
}

// The deletion and the inserts share one transaction, so a failure brings the old messages back.
// The kept messages are stored under their own session ids, and m_saves does not count them.
bool KXSqliteHistoryStore::replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    if (!db.transaction())
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM message WHERE session_id = ?"));
        query.addBindValue(sessionId);
        ok = query.exec();
        QSqlQuery insert = insertStatement();
        int inserted = 0;
        for (const KXMessage &message : keep) {
            if (!ok)
                break;
            // Simulates a failure part way: with m_failAfter at 2, two messages go in and the
            // third stops the loop. A list of two would finish normally, and a negative value
            // turns this off.
            if (m_failAfter >= 0 && inserted == m_failAfter) {
                ok = false;
                break;
            }
            ok = insertMessage(insert, message);
            ++inserted;
        }
    }
    // The simulated failure is good for one replacement, whether it struck or not.
    m_failAfter = -1;
    if (ok)
        return db.commit();
    db.rollback();
    return false;
}

// Lists the ids oldest first from the id column, so the stored rows can be checked without
// decoding their JSON.
QStringList KXSqliteHistoryStore::storedMessageIds(const QString &sessionId)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    QStringList ids;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("SELECT id FROM message WHERE session_id = ? ORDER BY msg_time"));
    query.addBindValue(sessionId);
    query.exec();
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}
