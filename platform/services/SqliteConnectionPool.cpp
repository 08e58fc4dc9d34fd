#include "platform/services/SqliteConnectionPool.h"

#include <QSqlQuery>
#include <QThreadStorage>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Statements kept per connection. Stores run a handful of fixed statements;
// the bound keeps callers that build statement texts from data (removal of
// a list of keys) from growing the cache without end.
constexpr int kMaxStatements = 32;

// Counts the database files deleted by stores in this process.
std::atomic<quint64> g_deletedFiles{0};

// The pools that hold a connection of this thread, so that the thread's
// connections close when it ends. Kept in a QThreadStorage, which Qt clears
// before QThread::wait() returns (and for the main thread when the
// application object goes), so that a caller that waited for a thread finds
// its connections closed.
class ThreadPools
{
public:
    ~ThreadPools()
    {
        for (const std::weak_ptr<SqliteConnectionPool> &weak : m_pools) {
            if (const std::shared_ptr<SqliteConnectionPool> pool = weak.lock())
                pool->closeCurrentThread();
        }
    }

    void add(std::weak_ptr<SqliteConnectionPool> pool)
    {
        m_pools.erase(std::remove_if(m_pools.begin(), m_pools.end(),
                                     [](const std::weak_ptr<SqliteConnectionPool> &weak) {
                                         return weak.expired();
                                     }),
                      m_pools.end());
        m_pools.push_back(std::move(pool));
    }

private:
    std::vector<std::weak_ptr<SqliteConnectionPool>> m_pools;
};

ThreadPools &threadPools()
{
    static QThreadStorage<ThreadPools *> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new ThreadPools);
    return *storage.localData();
}

} // namespace

struct SqliteConnectionPool::Prepared
{
    explicit Prepared(const QSqlDatabase &db)
        : query(db)
    {
        query.setForwardOnly(true);
    }

    QSqlQuery query;
    int valueCount = -1; // not prepared yet
    bool inUse = false;  // by a lease further up the thread's stack
};

struct SqliteConnectionPool::Connection
{
    QString name;
    QString filePath;
    QSqlDatabase db;
    quint64 deletedFiles = 0; // g_deletedFiles when it opened
    int leases = 0;
    bool reopen = false;
    QHash<QString, Prepared *> statements; // owned
};

SqliteConnectionPool::Lease::Lease(Lease &&other) noexcept
    : m_connection(other.m_connection)
    , m_sql(std::move(other.m_sql))
    , m_prepared(other.m_prepared)
    , m_owned(std::move(other.m_owned))
    , m_failed(other.m_failed)
    , m_keep(other.m_keep)
{
    other.m_connection = nullptr;
    other.m_prepared = nullptr;
}

SqliteConnectionPool::Lease::~Lease()
{
    if (!m_connection)
        return;
    --m_connection->leases;
    if (!m_prepared)
        return;
    // After a failure the next statement starts on a fresh connection, as it
    // did when every statement opened its own: a file deleted or replaced
    // behind the store's back is then found again.
    if (m_failed)
        m_connection->reopen = true;
    // Reset now: a select stopped after its first row would keep the file
    // locked for other connections.
    m_prepared->query.finish();
    QHash<QString, Prepared *> &statements = m_connection->statements;
    if (!m_owned) {
        // One the connection keeps stays where it is, unless it failed.
        m_prepared->inUse = false;
        if (m_failed) {
            statements.remove(m_sql);
            delete m_prepared;
        }
        return;
    }
    if (m_failed || !m_keep || m_prepared->valueCount < 0 || statements.contains(m_sql))
        return;
    if (statements.size() >= kMaxStatements) {
        // The oldest is not known; any one that is not in use goes.
        for (auto it = statements.begin(); it != statements.end(); ++it) {
            if (!it.value()->inUse) {
                delete it.value();
                statements.erase(it);
                break;
            }
        }
    }
    statements.insert(m_sql, m_owned.release());
}

bool SqliteConnectionPool::Lease::isOpen() const
{
    return m_connection != nullptr;
}

bool SqliteConnectionPool::Lease::isPrepared() const
{
    return m_prepared && m_prepared->valueCount >= 0;
}

QSqlQuery &SqliteConnectionPool::Lease::query()
{
    return m_prepared->query;
}

void SqliteConnectionPool::Lease::setPrepared(int valueCount)
{
    m_prepared->valueCount = valueCount;
}

void SqliteConnectionPool::Lease::markFailed()
{
    m_failed = true;
}

SqliteConnectionPool::SqliteConnectionPool(const QString &name)
    : m_name(name)
{
}

SqliteConnectionPool::~SqliteConnectionPool()
{
    closeAll();
}

SqliteConnectionPool::Lease SqliteConnectionPool::statement(const QString &filePath,
                                                             const QString &sql, int valueCount)
{
    Lease lease;
    Connection *connection = this->connection(filePath);
    if (!connection)
        return lease;
    lease.m_connection = connection;
    ++connection->leases;
    lease.m_sql = sql;
    // A kept statement is used in place; one in use further up the stack
    // (a caller running the same text again meanwhile) is not shared.
    const auto found = connection->statements.constFind(sql);
    if (found != connection->statements.cend() && !found.value()->inUse
        && found.value()->valueCount == valueCount) {
        lease.m_prepared = found.value();
        lease.m_prepared->inUse = true;
        return lease;
    }
    // A statement of this text prepared for another number of values stays
    // cached; this one is dropped after use, so a caller's wrong count fails
    // as on a fresh statement instead of reusing old values.
    lease.m_owned = std::make_unique<Prepared>(connection->db);
    lease.m_prepared = lease.m_owned.get();
    // Some PRAGMAs work out their rows when prepared, so a kept one could
    // report a table as it was before a later CREATE or ALTER.
    if (sql.trimmed().startsWith(QLatin1String("pragma"), Qt::CaseInsensitive))
        lease.m_keep = false;
    return lease;
}

SqliteConnectionPool::Connection *SqliteConnectionPool::connection(const QString &filePath)
{
    Connection *connection = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        const auto found = m_connections.find(std::this_thread::get_id());
        if (found != m_connections.end())
            connection = found->second.get();
    }
    // A connection in use further up this thread's stack stays as it is.
    if (connection && connection->leases == 0
        && (connection->reopen || connection->deletedFiles != g_deletedFiles.load()
            || connection->filePath != filePath)) {
        closeCurrentThread();
        connection = nullptr;
    }
    return connection ? connection : open(filePath);
}

SqliteConnectionPool::Connection *SqliteConnectionPool::open(const QString &filePath)
{
    auto connection = std::make_unique<Connection>();
    connection->name = m_name + QUuid::createUuid().toString();
    connection->filePath = filePath;
    // Read before opening: a file deleted meanwhile makes the next statement reopen.
    connection->deletedFiles = g_deletedFiles.load();
    connection->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
    connection->db.setDatabaseName(filePath);
    if (!connection->db.open()) {
        close(std::move(connection));
        return nullptr;
    }
    Connection *opened = connection.get();
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_connections[std::this_thread::get_id()] = std::move(connection);
    }
    threadPools().add(weak_from_this());
    return opened;
}

void SqliteConnectionPool::closeCurrentThread()
{
    std::unique_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        const auto found = m_connections.find(std::this_thread::get_id());
        if (found == m_connections.end())
            return;
        connection = std::move(found->second);
        m_connections.erase(found);
    }
    close(std::move(connection));
}

void SqliteConnectionPool::closeAll()
{
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        connections.swap(m_connections);
    }
    for (auto &entry : connections)
        close(std::move(entry.second));
}

void SqliteConnectionPool::forgetFiles()
{
    ++g_deletedFiles;
}

void SqliteConnectionPool::close(std::unique_ptr<Connection> connection)
{
    // Qt removes a connection cleanly only once no query and no copy of it is left.
    qDeleteAll(connection->statements);
    connection->statements.clear();
    connection->db.close();
    connection->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection->name);
}
