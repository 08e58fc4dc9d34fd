/*
 * Runs a store's SQL on one SQLite file, named after the store and kept under localdb. The
 * constructor works out the path and, if asked, deletes the old file; tables are created or
 * extended on first use, when checkInit() runs. Entry points such as executeNonQuery() and
 * replaceMap() take m_lock, then go through innerExecuteNonQuery(), which leases a statement from
 * the connection pool and passes it to execute(). Writes are stepped directly on SQLite where
 * possible, while reads through innerQuery() stay with Qt's driver. m_lock is not recursive, so
 * code that runs under it, table registration included, must use the inner methods.
 */
#include "platform/services/SqliteDB.h"

#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLogCategories.h"
#include "platform/services/SqliteConnectionPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QUuid>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Both suffixes are appended to a table name to form the keys of m_statements, so one map holds
// two texts per table.
const char kPrimaryKeySuffix[] = "_PRIMARY_KEY";
const char kReplaceSqlSuffix[] = "_REPLACE_SQL";

// Splits a key list at its commas and drops blanks and empty parts: "id, time," gives "id" and
// "time". The trimming matters because registeTable() compares these names with the column names
// exactly.
QStringList primaryKeyColumns(const QString &primaryKey)
{
    QStringList columns;
    for (const QString &part : primaryKey.split(QLatin1Char(','))) {
        const QString column = part.trimmed();
        if (!column.isEmpty())
            columns.append(column);
    }
    return columns;
}

// A count of 3 gives "?,?,?"; 0 gives an empty text.
QString joinedPlaceholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

// The SQLite statement behind a prepared query, or null.
sqlite3_stmt *nativeStatement(const QSqlQuery &query)
{
    // The handle variant holds a pointer to the statement, so constData() is the address of that
    // pointer and is dereferenced once. The type name is compared first because another driver
    // would put a different type there, and the cast would then read it wrongly. The pointer goes
    // to the sqlite3 functions linked here, so they and Qt's driver must use the same SQLite
    // library.
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

// SQLite keeps just the latest error of a connection, so this must be called right after the
// failing call, before another call on that connection replaces the text.
QString sqliteMessage(sqlite3_stmt *statement)
{
    return QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
}

// Binds value as Qt's SQLite driver does, so that a row stores the same
// storage classes whichever way it was written. Texts and blobs are bound
// without a copy: values must outlive the step.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    // replaceMap() passes an invalid variant for a column the map lacks, and this is where it
    // becomes NULL.
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.userType()) {
    case QMetaType::QByteArray: {
        const QByteArray *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes->constData(), bytes->size(), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // An unsigned 32-bit value such as 4000000000 does not fit a signed int, so it takes the
    // 64-bit call.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QString: {
        const QString *text = static_cast<const QString *>(value.constData());
        // The length is in bytes, not characters: "abc" is passed as 6.
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size() * sizeof(QChar)),
                                   SQLITE_STATIC);
    }
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    // ULongLong also ends up here and is bound as decimal text. In a column declared bigint,
    // SQLite's integer affinity turns that text back into an integer if it fits a signed 64-bit
    // value.
    default: {
        const QString text = value.userType() == QMetaType::QDateTime
                                 ? value.toDateTime().toString(Qt::ISODateWithMs)
                             : value.userType() == QMetaType::QTime
                                 ? value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))
                                 : value.toString();
        // This text is a local that is gone on return, so SQLite has to take its own copy, unlike
        // the cases above that point into the caller's value.
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// Runs a prepared statement whose rows nobody reads and resets it, straight
// on SQLite: the driver's own binding costs more than the rest of a row's
// work outside SQLite. *handled is false when the driver must run it (no
// native statement, or a number of values the statement does not take
// positionally).
bool stepNative(QSqlQuery &query, const QVector<QVariant> &values, QString *error, bool *handled)
{
    // Once *handled is true the outcome is final, even on failure: execute() then neither runs the
    // statement a second time nor replaces *error with the driver's message.
    sqlite3_stmt *statement = nativeStatement(query);
    *handled = statement && sqlite3_bind_parameter_count(statement) == values.size();
    if (!*handled)
        return false;
    // SQLite refuses to bind to a statement that has been stepped and not reset, and a kept
    // statement may have run before.
    sqlite3_reset(statement);
    bool ok = true;
    for (int i = 0; ok && i < values.size(); ++i) {
        // SQLite numbers parameters from 1, the vector from 0.
        if (bindValue(statement, i + 1, values.at(i)) != SQLITE_OK) {
            *error = sqliteMessage(statement) + QStringLiteral(" Unable to bind parameters");
            ok = false;
        }
    }
    if (ok) {
        const int result = sqlite3_step(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW) {
            *error = sqliteMessage(statement) + QStringLiteral(" Unable to fetch row");
            ok = false;
        }
    }
    // Ends the statement, so that in autocommit mode it no longer holds its lock on the file. The
    // error text was read earlier, before this call could change it.
    sqlite3_reset(statement);
    // The bound texts belong to values, which go away after this.
    sqlite3_clear_bindings(statement);
    return ok;
}

} // namespace

// Neither opens the database nor touches the tables: the pool opens a connection at the first
// statement, and checkInit() registers the tables then.
SqliteDB::SqliteDB(const QString &name, bool recreate)
    : m_name(name)
    , m_connections(std::make_shared<SqliteConnectionPool>(name))
    , m_recreate(recreate)
{
    initFile();
}

SqliteDB::~SqliteDB()
{
    // A thread ending right now may still hold the pool for a moment; the
    // connections close here all the same.
    m_connections->closeAll();
}

// Tells whether the file was absent when the constructor finished with it, which includes one just
// deleted for recreation. The answer does not change once SQLite creates the file.
bool SqliteDB::isNewFileCreated() const
{
    return m_newFile;
}

// Puts a slash before each character listed below, so that a LIKE pattern matches it literally:
// "50%_a/b" becomes "50/%/_a//b". The slash is in the list itself, or one in the text would be
// read as an escape. The statement needs the clause from appendEscape(); without it the added
// slashes would be matched as text.
QString SqliteDB::escape(const QString &text)
{
    // "'" is left alone: the pattern is bound as a value, never spliced.
    QString result;
    // In the worst case every character gets a slash, which doubles the length.
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '/':
        case '%':
        case '_':
        case '[':
        case ']':
        case '&':
        case '(':
        case ')':
            result.append(QLatin1Char('/'));
            break;
        default:
            break;
        }
        result.append(c);
    }
    return result;
}

void SqliteDB::appendEscape(QString &sql)
{
    sql.append(QStringLiteral(" escape '/'"));
}

// Makes a table or column name usable in SQL whatever characters it holds, since names cannot be
// bound as values. Quotes inside are doubled: a"b becomes "a""b".
QString SqliteDB::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void SqliteDB::initFile()
{
    // An empty path is the mark of an unusable store: innerExecuteNonQuery() and innerQuery()
    // return false on it before they ask the pool for a connection. It stays empty for an empty
    // name and for a refused one.
    m_filePath.clear();
    if (m_name.isEmpty())
        return;

    const QString folder = KXAppPaths::path(QStringLiteral("localdb"));
    const QString fileName = m_name + QStringLiteral(".db");
    // A name made from server ids must not lead out of the folder.
    if (KXAppPaths::childPath(folder, fileName).isEmpty()) {
        qCCritical(lcSqlite).noquote()
            << QStringLiteral("SqliteDB refuses the database name %1").arg(m_name);
        return;
    }
    m_filePath = KXAppPaths::path(QStringLiteral("localdb/") + fileName);

    const QDir dir = QFileInfo(m_filePath).absoluteDir();
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the first connection opens. If it was missing, there is no old file to delete either.
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    else if (m_recreate && QFile::exists(m_filePath)) {
        // Connections kept open on the old file must not write to it (nor
        // its journal, which the new file would take for its own) after this.
        SqliteConnectionPool::forgetFiles();
        QFile::remove(m_filePath);
    }
    // Looked up after the removal above, so a recreated database counts as new.
    m_newFile = !QFile::exists(m_filePath);
}

// Gives a connection outside the pool, set up but not opened. The caller opens it and removes it
// from Qt's list; closeAll() in the destructor does not reach it.
QSqlDatabase SqliteDB::getDB()
{
    const QString connectionName = m_name + QUuid::createUuid().toString();
    if (QSqlDatabase::contains(connectionName))
        return QSqlDatabase::database(connectionName, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(m_filePath);
    return db;
}

// Chooses the declared column type from the type of a property's sample value; the value itself
// plays no part. An unlisted type gives an empty text, and the column is then declared without a
// type, which SQLite accepts.
QString SqliteDB::getFiledType(QVariant::Type type)
{
    switch (type) {
    case QVariant::Bool:
    case QVariant::Int:
        return QStringLiteral("integer");
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return QStringLiteral("bigint");
    case QVariant::Double:
        return QStringLiteral("float");
    case QVariant::Char:
    case QVariant::String:
    case QVariant::Map:
    case QVariant::List:
        return QStringLiteral("text");
    case QVariant::ByteArray:
    case QVariant::BitArray:
        return QStringLiteral("blob");
    default:
        return QString();
    }
}

// The caller must hold m_lock. m_registered is still false while registerTables() runs, so
// registration must not call anything that locks m_lock or comes back here; registeTable() keeps
// to this by using only innerExecuteNonQuery() and innerQuery().
void SqliteDB::checkInit()
{
    if (m_registered)
        return;
    registerTables();
    m_registered = true;
}

// Brings a table in line with the given columns, then stores its key and its replace statement for
// later lookups. Columns are only added: one that is no longer listed stays in the table, and a
// changed type or primary key has no effect on an existing table.
void SqliteDB::registeTable(const QString &table, const QString &primaryKey,
                            const KxProperties &columns)
{
    const QString quotedTable = quoteIdentifier(table);
    const QStringList keyColumns = primaryKeyColumns(primaryKey);
    const QStringList existing = tableColumns(table);

    if (existing.isEmpty()) {
        QStringList definitions;
        for (const KxProperty &column : columns) {
            QString definition = quoteIdentifier(column.key()) + QLatin1Char(' ')
                                 + getFiledType(column.value().type());
            // SQLite accepts NULL in most primary key columns unless told otherwise, and rows with
            // a NULL key would not replace each other.
            if (keyColumns.contains(column.key()))
                definition += QStringLiteral(" not null");
            definitions.append(definition);
        }
        QStringList quotedKeys;
        for (const QString &key : keyColumns)
            quotedKeys.append(quoteIdentifier(key));
        // For a table msg with a text key id and a LongLong time this gives: create table if not
        // exists "msg" ("id" text not null,"time" bigint,PRIMARY KEY("id")); Passing all three
        // texts to one arg() call keeps a %2 inside a name from being filled in as a marker.
        const QString sql = QStringLiteral("create table if not exists %1 (%2,PRIMARY KEY(%3));")
                                .arg(quotedTable, definitions.join(QLatin1Char(',')),
                                     quotedKeys.join(QLatin1Char(',')));
        innerExecuteNonQuery(sql, QVector<QVariant>());
    } else {
        for (const KxProperty &column : columns) {
            if (existing.contains(column.key()))
                continue;
            const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                    .arg(quotedTable, quoteIdentifier(column.key()),
                                         getFiledType(column.value().type()));
            innerExecuteNonQuery(sql, QVector<QVariant>());
        }
    }

    // Read again because the table may hold columns that are not in the list, and in another
    // order. The replace statement names every column actually present, in table order.
    const QStringList finalColumns = tableColumns(table);
    QStringList quotedColumns;
    for (const QString &column : finalColumns)
        quotedColumns.append(quoteIdentifier(column));
    const QString replaceSql = QStringLiteral("replace into %1 (%2) values (%3)")
                                   .arg(quotedTable, quotedColumns.join(QLatin1Char(',')),
                                        joinedPlaceholders(finalColumns.size()));

    m_statements.insert(table + QLatin1String(kPrimaryKeySuffix), primaryKey);
    m_statements.insert(table + QLatin1String(kReplaceSqlSuffix), replaceSql);
    // The sorted flag is worked out once here, so that replaceMap() need not check the order for
    // each row.
    m_replace.insert(table, ReplaceStatement{replaceSql, finalColumns,
                                             std::is_sorted(finalColumns.cbegin(), finalColumns.cend())});
}

QStringList SqliteDB::tableColumns(const QString &table)
{
    QStringList columns;
    innerQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), {}, -1,
               [&columns](const QVariantMap &row) {
                   columns.append(row.value(QStringLiteral("name")).toString());
                   return true;
               });
    return columns;
}

// The lock is released before the lookup, and it is taken here, so this must not be called by code
// that already holds m_lock. An unregistered table gives an empty text.
const QString SqliteDB::getPrimaryKey(const QString &table)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        checkInit();
    }
    return m_statements.value(table + QLatin1String(kPrimaryKeySuffix));
}

const QString SqliteDB::getReplaceSql(const QString &table)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        checkInit();
    }
    return m_statements.value(table + QLatin1String(kReplaceSqlSuffix));
}

// Writes a whole row: replace into deletes a row with the same key first, so a column missing from
// map ends up NULL rather than keeping its old value. Map entries that match no column are
// ignored.
bool SqliteDB::replaceMap(const QString &table, const QVariantMap &map)
{
    std::lock_guard<std::mutex> locker(m_lock);
    checkInit();
    const auto found = m_replace.constFind(table);
    if (found == m_replace.cend())
        return innerExecuteNonQuery(QString(), QVector<QVariant>()); // fails and logs as before
    const ReplaceStatement &statement = found.value();
    QVector<QVariant> values;
    values.reserve(statement.columns.size());
    if (statement.sortedColumns) {
        // Both in key order: one walk through the map instead of a lookup per column.
        auto it = map.cbegin();
        // The iterator only moves forward. With columns a, c, d and map keys b, c: a finds b and
        // gets an invalid value, c skips b and takes its value, d runs to the end and gets an
        // invalid value.
        for (const QString &column : statement.columns) {
            while (it != map.cend() && it.key() < column)
                ++it;
            values.append(it != map.cend() && it.key() == column ? it.value() : QVariant());
        }
    } else {
        for (const QString &column : statement.columns)
            values.append(map.value(column));
    }
    return innerExecuteNonQuery(statement.sql, values);
}

// Quotes the whole key text as one name, so it suits only tables with a single key column. Takes
// m_lock for a moment through getPrimaryKey().
QString SqliteDB::keyColumn(const QString &table)
{
    return quoteIdentifier(getPrimaryKey(table).trimmed());
}

// Set prepared when the query already holds this sql from an earlier lease, which saves parsing it
// again. Set rows when the caller will read results: the native path resets the statement after
// one step, which would leave nothing for query.next().
bool SqliteDB::execute(const QString &sql, const QVector<QVariant> &values, QSqlQuery &query,
                       bool prepared, bool rows)
{
    bool ok = prepared || query.prepare(sql);
    QString error;
    bool handled = false;
    if (ok && !rows)
        ok = stepNative(query, values, &error, &handled);
    if (ok && !handled) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        ok = query.exec();
    }
    // The driver knows nothing of a failure in stepNative(), so its message is used only when the
    // driver did the work or the prepare failed.
    if (!ok && !handled)
        error = query.lastError().text();
    // Only the number of values is logged: they hold message texts and ids.
    if (ok) {
        qCDebug(lcSqlite).noquote() << QStringLiteral("SqliteDB.execute SQL(%1) PARAMS(%2) success")
                                           .arg(sql, QString::number(values.size()));
    } else {
        qCCritical(lcSqlite).noquote()
            << QStringLiteral("SqliteDB.execute SQL--(%1) PARAMS--(%2) ERROR--(%3)")
                   .arg(sql, QString::number(values.size()), error);
    }
    return ok;
}

bool SqliteDB::innerExecuteNonQuery(const QString &sql, const QVector<QVariant> &values)
{
    if (m_filePath.isEmpty())
        return false;
    SqliteConnectionPool::Lease statement = m_connections->statement(m_filePath, sql, values.size());
    if (!statement.isOpen())
        return false;
    // The query belongs to the lease and must not be used after it ends. setPrepared() is what
    // lets the pool keep the statement for the next call with the same text and number of values;
    // after markFailed() it is dropped and the connection reopens.
    const bool ok = execute(sql, values, statement.query(), statement.isPrepared(), false);
    if (ok)
        statement.setPrepared(values.size());
    else
        statement.markFailed();
    return ok;
}

// Hands rows to onRow one at a time, at most maxRows of them; a negative maxRows means no limit.
// When onRow returns false, reading stops and the result is false. The lease lasts until the
// return, so the statement is still in use while onRow runs.
bool SqliteDB::innerQuery(const QString &sql, const QList<QVariant> &values, int maxRows,
                          const RowHandler &onRow)
{
    if (m_filePath.isEmpty())
        return false;
    SqliteConnectionPool::Lease statement = m_connections->statement(m_filePath, sql, values.size());
    if (!statement.isOpen())
        return false;
    QSqlQuery &query = statement.query();
    bool ok = execute(sql, values.toVector(), query, statement.isPrepared(), true);
    if (!ok) {
        statement.markFailed();
        return false;
    }
    statement.setPrepared(values.size());
    // The row limit is tested before next(), so with maxRows 1 SQLite is not asked to look for a
    // second row.
    for (int rows = 0; ok && (maxRows < 0 || rows < maxRows) && query.next(); ++rows) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        // Values are stored by field name, so if a join returns two columns called id, the later
        // one wins.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        ok = onRow(row);
    }
    // next() also returns false when a step fails, so the end of the loop does not tell the two
    // apart; the error decides whether the statement may be kept.
    if (query.lastError().isValid())
        statement.markFailed();
    return ok;
}

void SqliteDB::logConversionFailure(const QString &sql, const QString &error)
{
    qCCritical(lcSqlite).noquote()
        << QStringLiteral("SqliteDB.query SQL--(%1) ERROR--(%2)").arg(sql, error);
}

bool SqliteDB::executeNonQuery(const QString &sql)
{
    return executeNonQuery(sql, QList<QVariant>());
}

bool SqliteDB::executeNonQuery(const QString &sql, const QVariant &value)
{
    return executeNonQuery(sql, QList<QVariant>{value});
}

// The other two overloads end here, so the lock is taken once per call and held until the
// statement has run.
bool SqliteDB::executeNonQuery(const QString &sql, const QList<QVariant> &values)
{
    std::lock_guard<std::mutex> locker(m_lock);
    checkInit();
    return innerExecuteNonQuery(sql, values.toVector());
}

bool SqliteDB::remove(const QString &table, const QVariant &key)
{
    // keyColumn() takes and releases m_lock while the text is built, before executeNonQuery()
    // takes it again; holding the lock around both would deadlock.
    const QString sql = QStringLiteral("delete from %1 where %2=?")
                            .arg(quoteIdentifier(table), keyColumn(table));
    return executeNonQuery(sql, key);
}

bool SqliteDB::remove(const QString &table, const QList<QVariant> &keys)
{
    // No keys means nothing to delete and counts as success, without touching the database.
    if (keys.isEmpty())
        return true;
    // A single key uses the fixed "=?" text, which the pool can reuse, whereas the text below
    // differs for each number of keys: three give in (?,?,?).
    if (keys.size() == 1)
        return remove(table, keys.first());
    const QString sql = QStringLiteral("delete from %1 where %2 in (%3)")
                            .arg(quoteIdentifier(table), keyColumn(table),
                                 joinedPlaceholders(keys.size()));
    return executeNonQuery(sql, keys);
}

// Deletes every row whose column equals value, so unlike removal by key it can take several rows.
bool SqliteDB::remove(const QString &table, const QString &column, const QVariant &value)
{
    const QString sql = QStringLiteral("delete from %1 where %2=?")
                            .arg(quoteIdentifier(table), quoteIdentifier(column));
    return executeNonQuery(sql, value);
}

// Deletes the rows only; the table and its columns stay, so the registration remains valid.
bool SqliteDB::clear(const QString &table)
{
    return executeNonQuery(QStringLiteral("delete from %1").arg(quoteIdentifier(table)));
}
