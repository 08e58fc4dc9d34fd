#pragma once

#include "platform/core/QVariantHelper.h"
#include "platform/services/KxProperties.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class QSqlQuery;
class SqliteConnectionPool;

// Base of every local store: one SQLite file "localdb/<name>.db" under the
// application directory, tables described by property lists and created or
// widened on first use.
//
// Threads: any operation may run on any thread. The store keeps one
// connection per thread that has used it, with its statements prepared; it
// closes when that thread ends or when the store is destroyed (which must
// not overlap an operation of the store on another thread). Every statement
// still commits on its own. One non-recursive lock per store serialises
// writes, queryOne and registration: registerTables() runs with it held and
// may only call registeTable().
//
// Every bool result is true exactly when the statement ran without error;
// failures are logged in the "sqlite" category without the bound values.
class SqliteDB
{
public:
    SqliteDB(const QString &name, bool recreate);
    ~SqliteDB();

    SqliteDB(const SqliteDB &) = delete;
    SqliteDB &operator=(const SqliteDB &) = delete;

    // The file did not exist once the constructor had prepared it.
    bool isNewFileCreated() const;

    // Makes text literal inside a LIKE pattern with "/" as the escape
    // character. Bind the pattern as a value and end the condition with
    // appendEscape().
    static QString escape(const QString &text);
    static void appendEscape(QString &sql);

protected:
    virtual void registerTables() = 0;

    // Creates the table in the order of columns, or adds the columns it lacks.
    // primaryKey names one column or several separated by commas.
    void registeTable(const QString &table, const QString &primaryKey, const KxProperties &columns);
    const QString getPrimaryKey(const QString &table);
    const QString getReplaceSql(const QString &table);

    QSqlDatabase getDB(); // a new connection each call; remove it when done
    QString getFiledType(QVariant::Type type);
    void initFile();

    bool executeNonQuery(const QString &sql);
    bool executeNonQuery(const QString &sql, const QVariant &value);
    bool executeNonQuery(const QString &sql, const QList<QVariant> &values);

    // These three serve tables with a single-column primary key.
    bool remove(const QString &table, const QVariant &key);
    bool remove(const QString &table, const QList<QVariant> &keys);
    bool remove(const QString &table, const QString &column, const QVariant &value);
    bool clear(const QString &table);

    // record: a QVariantMap or anything with toMap() returning one (a record,
    // a QVariant holding a map). Columns the map lacks are stored as null;
    // keys that are not columns are ignored.
    template<typename T>
    bool replace(const QString &table, const T &record);
    template<typename T>
    bool queryByKey(const QString &table, const QVariant &key, T &out);
    // out is left unchanged when there is no row.
    template<typename T>
    bool queryOne(const QString &sql, const QVariant &value, T &out);
    template<typename T>
    bool queryOne(const QString &sql, const QList<QVariant> &values, T &out);
    // Appends one T per row; out is left unchanged when the query fails.
    template<typename T>
    bool queryList(const QString &sql, const QList<QVariant> &values, QList<T> &out);

    // name as one SQL identifier, whatever it holds.
    static QString quoteIdentifier(const QString &name);

private:
    using RowHandler = std::function<bool(const QVariantMap &row)>;

    // What replace() needs of a registered table.
    struct ReplaceStatement
    {
        QString sql;
        QStringList columns;       // in the statement's order
        bool sortedColumns = false; // columns in the order of a QVariantMap's keys
    };

    void checkInit();
    bool replaceMap(const QString &table, const QVariantMap &map);
    // prepared: the query already holds sql from an earlier run. rows: the
    // caller reads rows of the result; otherwise the statement runs and is
    // reset here.
    bool execute(const QString &sql, const QVector<QVariant> &values, QSqlQuery &query,
                 bool prepared, bool rows);
    bool innerExecuteNonQuery(const QString &sql, const QVector<QVariant> &values);
    // Runs a query on the thread's connection and hands rows to onRow, at most
    // maxRows of them (all when negative), until it returns false.
    bool innerQuery(const QString &sql, const QList<QVariant> &values, int maxRows,
                    const RowHandler &onRow);
    QStringList tableColumns(const QString &table);
    QString keyColumn(const QString &table);
    static void logConversionFailure(const QString &sql, const QString &error);

    template<typename T>
    static bool convertRow(const QString &sql, const QVariantMap &row, T &out);

    QString m_name;
    QString m_filePath;
    std::shared_ptr<SqliteConnectionPool> m_connections;
    std::mutex m_lock;
    QMap<QString, QString> m_statements;
    QHash<QString, ReplaceStatement> m_replace; // per table
    bool m_recreate = false;
    bool m_newFile = false;
    bool m_registered = false;
};

template<typename T>
bool SqliteDB::convertRow(const QString &sql, const QVariantMap &row, T &out)
{
    try {
        QVariantHelper::convert<T>(QVariant(row), &out);
        return true;
    } catch (const QString &error) {
        logConversionFailure(sql, error);
        return false;
    }
}

template<typename T>
bool SqliteDB::replace(const QString &table, const T &record)
{
    if constexpr (std::is_same_v<T, QVariantMap>)
        return replaceMap(table, record);
    else
        return replaceMap(table, record.toMap());
}

template<typename T>
bool SqliteDB::queryByKey(const QString &table, const QVariant &key, T &out)
{
    const QString sql = QStringLiteral("select * from %1 where %2=?")
                            .arg(quoteIdentifier(table), keyColumn(table));
    return queryOne(sql, key, out);
}

template<typename T>
bool SqliteDB::queryOne(const QString &sql, const QVariant &value, T &out)
{
    return queryOne(sql, QList<QVariant>{value}, out);
}

template<typename T>
bool SqliteDB::queryOne(const QString &sql, const QList<QVariant> &values, T &out)
{
    std::lock_guard<std::mutex> locker(m_lock);
    checkInit();
    return innerQuery(sql, values, 1, [&sql, &out](const QVariantMap &row) {
        return convertRow(sql, row, out);
    });
}

template<typename T>
bool SqliteDB::queryList(const QString &sql, const QList<QVariant> &values, QList<T> &out)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        checkInit();
    }
    QList<T> rows;
    const bool ok = innerQuery(sql, values, -1, [&sql, &rows](const QVariantMap &row) {
        T item;
        if (!convertRow(sql, row, item))
            return false;
        rows.append(item);
        return true;
    });
    if (ok)
        out.append(rows);
    return ok;
}
