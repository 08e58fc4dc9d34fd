#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

class QSqlQuery;

// The connections one store keeps open to its file: one per thread that has
// used the store, each with the statements it has prepared, so an operation
// neither opens the file nor has SQLite read the schema again. Every
// statement runs in autocommit mode as before and is reset after use, so an
// idle connection holds no lock on the file.
//
// A thread's connection is only ever used by that thread. It closes when the
// thread ends (for a QThread before wait() returns) or when the pool is
// closed, whichever comes first; closeAll() may close other threads'
// connections, so it must only run when no operation of the store is running
// (the store's destructor). Make the pool with std::make_shared: a thread
// finds the pools it must close through weak pointers.
//
// A connection opened before some store deleted a file (forgetFiles())
// reopens before its next statement, so it never writes into a file that is
// no longer on disk while a new file of the same name takes its place.
class SqliteConnectionPool : public std::enable_shared_from_this<SqliteConnectionPool>
{
    struct Connection;
    struct Prepared;

public:
    // A statement taken from the calling thread's connection (none when the
    // connection did not open: isOpen() false). It goes back reset when the
    // lease ends; after markFailed() it is dropped and the connection reopens
    // before its next statement.
    class Lease
    {
    public:
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&) = delete;
        ~Lease();

        bool isOpen() const;
        bool isPrepared() const; // prepared by an earlier lease on this connection
        QSqlQuery &query();
        void setPrepared(int valueCount);
        void markFailed();

    private:
        friend class SqliteConnectionPool;
        Lease() = default;

        Connection *m_connection = nullptr;
        QString m_sql;
        Prepared *m_prepared = nullptr;  // m_owned, or one kept by the connection
        std::unique_ptr<Prepared> m_owned; // a statement of this lease only, so far
        bool m_failed = false;
        bool m_keep = true;
    };

    // name starts every connection name, for the logs.
    explicit SqliteConnectionPool(const QString &name);
    ~SqliteConnectionPool();

    SqliteConnectionPool(const SqliteConnectionPool &) = delete;
    SqliteConnectionPool &operator=(const SqliteConnectionPool &) = delete;

    // A statement for sql on the calling thread's connection to filePath,
    // opened on first use. valueCount is the number of values that will be
    // bound: a statement prepared for another count is not reused.
    Lease statement(const QString &filePath, const QString &sql, int valueCount);

    void closeCurrentThread();
    void closeAll();

    // Called before a store deletes a database file.
    static void forgetFiles();

private:
    Connection *connection(const QString &filePath);
    Connection *open(const QString &filePath);
    static void close(std::unique_ptr<Connection> connection);

    QString m_name;
    std::mutex m_mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> m_connections;
};
