/*
 * Runs SqliteDB against real database files in a temporary folder, from file creation and schema
 * widening to quoting, logging, threads and the stored form of values. TestStore passes a list of
 * TableDef entries to the base class and opens its protected operations, so a test describes its
 * tables inline, writes through the store and reads back with rows() and columnValues(). The tests
 * share one folder, so test functions keep to store names of their own, and those that need an
 * empty file ask for recreate. Thread tests count open connections by name, and use WorkerThread
 * where a thread has to stay alive between calls.
 */
#include "platform/services/SqliteDB.h"

#include "platform/core/KXAppPaths.h"
#include "platform/core/QVariantMapWrapper.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The values in columns are samples: their type, not their content, decides the column's type.
// primaryKey may name several columns separated by commas, as in "a, b".
struct TableDef
{
    QString table;
    QString primaryKey;
    KxProperties columns;
};

// Registers the tables it is given and opens the protected operations.
class TestStore : public SqliteDB
{
public:
    // m_tables is filled after the base constructor has returned, so the base can get at the
    // tables only once construction is over. Without recreate an existing file of that name is
    // kept with its rows.
    TestStore(const QString &name, const QList<TableDef> &tables, bool recreate = false)
        : SqliteDB(name, recreate)
        , m_tables(tables)
    {
    }

    using SqliteDB::clear;
    using SqliteDB::executeNonQuery;
    using SqliteDB::queryByKey;
    using SqliteDB::queryList;
    using SqliteDB::queryOne;
    using SqliteDB::quoteIdentifier;
    using SqliteDB::remove;
    using SqliteDB::replace;

    // Callers compare whole lists, so they have to name a column that gives a fixed order. Both
    // names are quoted, which lets this read tables called "select" or holding quotes. The
    // two-argument arg() replaces in one pass, so a "%2" inside a table name would stay as it is.
    QList<QVariantMap> rows(const QString &table, const QString &orderBy)
    {
        QList<QVariantMap> result;
        queryList(QStringLiteral("select * from %1 order by %2")
                      .arg(quoteIdentifier(table), quoteIdentifier(orderBy)),
                  {}, result);
        return result;
    }

protected:
    void registerTables() override
    {
        for (const TableDef &table : qAsConst(m_tables))
            registeTable(table.table, table.primaryKey, table.columns);
    }

private:
    QList<TableDef> m_tables;
};

// Inserts in the order given, and that order matters: it becomes the column order of the table,
// which the positional "insert into ... values (?, ?)" statements in the tests depend on.
KxProperties columns(const QList<QPair<QString, QVariant>> &pairs)
{
    KxProperties result;
    for (const auto &pair : pairs)
        result.insert(pair.first, pair.second);
    return result;
}

// A row without the column adds an invalid QVariant, so the result has as many entries as there
// are rows.
QVariantList columnValues(const QList<QVariantMap> &rows, const QString &column)
{
    QVariantList values;
    for (const QVariantMap &row : rows)
        values.append(row.value(column));
    return values;
}

// The connections a store keeps open, found by the name they start with.
int connectionsOf(const QString &storeName)
{
    int count = 0;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The brace ends the store's name, so a store "kept" would not count the connections of
        // "kept_store". Qt's list covers the whole process, so connections opened by other threads
        // are counted too.
        if (name.startsWith(storeName + QLatin1Char('{')))
            ++count;
    }
    return count;
}

// Runs functions on one thread that stays alive between calls. The work and
// its end are handed over under a lock of our own, which the thread
// sanitizer sees (it does not see the one inside Qt's blocking queued call).
// A QThread, because the store closes a thread's connections as its QThread
// ends.
class WorkerThread : public QThread
{
public:
    // Starting in the constructor body is early enough and not too early: the members below are
    // already built when the new thread locks m_mutex.
    WorkerThread() { start(); }
    // The thread must have ended before the mutex and the condition variable are destroyed. A test
    // may have called stop() already; waiting again for a finished thread returns at once.
    ~WorkerThread() override { stop(); }

    // Blocks until the worker has finished the function, so a lambda may capture the caller's
    // locals by reference and the caller may read the results right after. Must not be called
    // after stop(): no thread would be left to clear m_work, and the wait would not end.
    void run(const std::function<void()> &function)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_work = function;
        m_changed.notify_all();
        // Waiting releases the mutex, which lets the worker pick up the work. One condition
        // variable serves both directions, so both sides test a predicate instead of relying on
        // the wake-up itself.
        m_changed.wait(lock, [this] { return !m_work; });
    }
    void stop()
    {
        {
            // Set under the lock so that the worker cannot test its predicate, miss the flag and
            // then sleep through the notification.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        // The lock is released by now. The worker needs it to wake up and see m_stopping, so
        // waiting while holding it would deadlock.
        wait();
    }

protected:
    void run() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_work || m_stopping; });
            // Pending work goes before stopping: if both are set, the work runs first and the next
            // pass through the loop returns.
            if (!m_work)
                return;
            // The work runs without the lock. m_work can still be read here, because the caller in
            // run(function) leaves it alone until it is empty.
            lock.unlock();
            m_work();
            lock.lock();
            // Clearing m_work is the signal that the call is over. As it happens under the lock,
            // whatever the function wrote is visible to the caller once its wait returns.
            m_work = nullptr;
            m_changed.notify_all();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_work; // set while a call runs
    bool m_stopping = false;
};

// A Qt message handler is a plain function and cannot carry an object, so the captured messages go
// into globals.
QStringList g_messages;
std::mutex g_messagesMutex;

// Can be called from whichever thread logs, hence the lock. While it is installed the messages are
// only collected, not printed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    std::lock_guard<std::mutex> locker(g_messagesMutex);
    g_messages.append(message);
}

} // namespace

// QtTest runs the private slots in the order of declaration, with initTestCase() before the tests.
// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class tst_SqliteDB : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void createsFolderAndFileOnFirstUse();
    void refusesNameLeavingTheFolder();
    void wideningAddsColumnsAtTheEnd();
    void missingColumnsAreNull();
    void twoColumnPrimaryKey();
    void removeKeys_data();
    void removeKeys();
    void namesStayOneIdentifier_data();
    void namesStayOneIdentifier();
    void escape_data();
    void escape();
    void likePatternIsBound();
    void queriesWithoutRowsLeaveOutputAlone();
    void failedStatementLogsNoValues();
    void concurrentReplace();
    void connectionsCloseWithTheirThread();
    void connectionsCloseWithTheStore();
    void recreatingAFileAnotherStoreHolds();
    void keptStatementsStayExact();
    void valuesStoredAsTheDriverStoresThem_data();
    void valuesStoredAsTheDriverStoresThem();

private:
    // Deleted with its contents when the test object goes, so a run leaves no databases behind.
    QTemporaryDir m_dir;
};

void tst_SqliteDB::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Must come before the first store is built, since stores place their files in localdb below
    // this folder. Debug output is switched off here, and failedStatementLogsNoValues() turns it
    // on for itself.
    KXTestEnv::useAppDir(m_dir.path());
    QLoggingCategory::setFilterRules(QStringLiteral("sqlite.debug=false"));
}

// Opens one name three times: the first store creates folder and file, the second finds the row
// "a", and the third, with recreate, starts empty. The scopes end a store before the next one
// opens; a file that is still held is the subject of recreatingAFileAnotherStoreHolds().
void tst_SqliteDB::createsFolderAndFileOnFirstUse()
{
    const QList<TableDef> tables{{"t", "id", columns({{"id", QString()}, {"n", 1}})}};
    const QString file = m_dir.path() + QStringLiteral("/localdb/first.db");
    {
        TestStore store(QStringLiteral("first"), tables);
        QVERIFY(store.isNewFileCreated());
        QVERIFY(QFileInfo(m_dir.path() + QStringLiteral("/localdb")).isDir());
        QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", "a"}, {"n", 1}}));
        QVERIFY(QFileInfo(file).isFile());
    }
    {
        TestStore again(QStringLiteral("first"), tables);
        QVERIFY(!again.isNewFileCreated());
        QCOMPARE(again.rows(QStringLiteral("t"), QStringLiteral("id")).size(), 1);
    }
    TestStore recreated(QStringLiteral("first"), tables, true);
    QVERIFY(recreated.isNewFileCreated());
    QVERIFY(recreated.rows(QStringLiteral("t"), QStringLiteral("id")).isEmpty());
}

void tst_SqliteDB::refusesNameLeavingTheFolder()
{
    // From localdb, "../outside" would lead to outside.db directly in the temporary folder, which
    // is the path checked below. The refusal shows in the failing write, not in the constructor.
    TestStore store(QStringLiteral("../outside"), {{"t", "id", columns({{"id", QString()}})}});
    QVERIFY(!store.replace(QStringLiteral("t"), QVariantMap{{"id", "a"}}));
    QVERIFY(!QFileInfo::exists(m_dir.path() + QStringLiteral("/outside.db")));
}

void tst_SqliteDB::wideningAddsColumnsAtTheEnd()
{
    const KxProperties before = columns({{"id", QString()}, {"count", 1}});
    {
        TestStore store(QStringLiteral("widen"), {{"msg", "id", before}});
        QVERIFY(store.replace(QStringLiteral("msg"), QVariantMap{{"id", "old"}, {"count", 3}}));
    }
    // The same table name is now declared with two more columns, so opening the store has to alter
    // the existing table and keep the row "old".
    KxProperties after = before;
    after.insert(QStringLiteral("body"), QString());
    after.insert(QStringLiteral("when"), qint64(1));
    TestStore store(QStringLiteral("widen"), {{"msg", "id", after}});
    // Values find their column by name, not by position in the map. 1 << 40 does not fit in 32
    // bits, so a narrowed value would show below.
    QVERIFY(store.replace(QStringLiteral("msg"),
                          QVariantMap{{"when", qint64(1) << 40}, {"id", "new"}, {"body", "你好"}, {"count", 4}}));

    QList<QVariantMap> pragma;
    QVERIFY(store.queryList(QStringLiteral("PRAGMA table_info(\"msg\")"), {}, pragma));
    // table_info gives the columns in table order. Had they been sorted by name, "body" would come
    // first.
    QCOMPARE(columnValues(pragma, QStringLiteral("name")),
             (QVariantList{"id", "count", "body", "when"}));

    // "new" sorts before "old", so index 0 is the row written with all four columns and index 1
    // the one that predates "body" and "when".
    const QList<QVariantMap> rows = store.rows(QStringLiteral("msg"), QStringLiteral("id"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value(QStringLiteral("id")).toString(), QStringLiteral("new"));
    QCOMPARE(rows.at(0).value(QStringLiteral("body")).toString(), QStringLiteral("你好"));
    QCOMPARE(rows.at(0).value(QStringLiteral("when")).toLongLong(), qint64(1) << 40);
    QCOMPARE(rows.at(0).value(QStringLiteral("count")).toInt(), 4);
    QCOMPARE(rows.at(1).value(QStringLiteral("count")).toInt(), 3);
    QVERIFY(rows.at(1).value(QStringLiteral("body")).isNull());
    QVERIFY(rows.at(1).value(QStringLiteral("when")).isNull());
}

void tst_SqliteDB::missingColumnsAreNull()
{
    TestStore store(QStringLiteral("missing"),
                    {{"t", "id", columns({{"id", QString()}, {"a", 1}, {"b", QString()}})}});
    QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", "x"}, {"a", 1}, {"b", "full"}}));
    // Same key, so the whole row is replaced rather than merged: "a" and "b", which the map leaves
    // out, lose their values 1 and "full". "extra" is not a column and is ignored without failing
    // the write.
    QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", "x"}, {"extra", 9}}));

    QVariantMapWrapper row;
    QVERIFY(store.queryByKey(QStringLiteral("t"), QStringLiteral("x"), row));
    QCOMPARE(row.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("x"));
    QVERIFY(row.toMap().value(QStringLiteral("a")).isNull());
    QVERIFY(row.toMap().value(QStringLiteral("b")).isNull());
    QVERIFY(!row.toMap().contains(QStringLiteral("extra")));

    // A row without its key is refused, and the row "x" stays the only one.
    QVERIFY(!store.replace(QStringLiteral("t"), QVariantMap{{"a", 2}}));
    QCOMPARE(store.rows(QStringLiteral("t"), QStringLiteral("id")).size(), 1);
}

void tst_SqliteDB::twoColumnPrimaryKey()
{
    TestStore store(QStringLiteral("pair"),
                    {{"pair", "a, b", columns({{"a", QString()}, {"b", 1}, {"v", QString()}})}});
    QVERIFY(store.replace(QStringLiteral("pair"), QVariantMap{{"a", "s"}, {"b", 1}, {"v", "first"}}));
    QVERIFY(store.replace(QStringLiteral("pair"), QVariantMap{{"a", "s"}, {"b", 2}, {"v", "second"}}));
    // Both key parts match the first row, so this replaces "first" with "again". The row with b =
    // 2 shares only "a" and is kept.
    QVERIFY(store.replace(QStringLiteral("pair"), QVariantMap{{"a", "s"}, {"b", 1}, {"v", "again"}}));
    // Leaving out one part of the key is refused like leaving out the whole key.
    QVERIFY(!store.replace(QStringLiteral("pair"), QVariantMap{{"a", "s"}, {"v", "no b"}}));

    QList<QVariantMap> pragma;
    QVERIFY(store.queryList(QStringLiteral("PRAGMA table_info(\"pair\")"), {}, pragma));
    QCOMPARE(columnValues(pragma, QStringLiteral("notnull")), (QVariantList{1, 1, 0}));
    // SQLite reports the place of a column within the key, counted from 1, and 0 for a column
    // outside it. So "a" is first, "b" second and "v" not part of it.
    QCOMPARE(columnValues(pragma, QStringLiteral("pk")), (QVariantList{1, 2, 0}));
    QCOMPARE(columnValues(store.rows(QStringLiteral("pair"), QStringLiteral("b")), QStringLiteral("v")),
             (QVariantList{"again", "second"}));
}

void tst_SqliteDB::removeKeys_data()
{
    QTest::addColumn<QVariant>("keyType");
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<QVariantList>("removed");
    QTest::addColumn<QVariantList>("left");

    // No keys must mean that nothing is deleted and the call still succeeds, not a delete without
    // a condition.
    QTest::newRow("empty list") << QVariant(QString()) << QVariantList{"s1", "s2"} << QVariantList()
                                << QVariantList{"s1", "s2"};
    QTest::newRow("one text key") << QVariant(QString()) << QVariantList{"s1", "s2"}
                                  << QVariantList{"s2"} << QVariantList{"s1"};
    // The quote in "s'2" would end a text literal early if the key were pasted into the statement.
    QTest::newRow("text keys") << QVariant(QString()) << QVariantList{"s'2", "s1", "s3"}
                               << QVariantList{"s1", "s'2"} << QVariantList{"s3"};
    QTest::newRow("numbers") << QVariant(1) << QVariantList{1, 3, 12} << QVariantList{3, 12}
                             << QVariantList{1};
}

void tst_SqliteDB::removeKeys()
{
    QFETCH(QVariant, keyType);
    QFETCH(QVariantList, stored);
    QFETCH(QVariantList, removed);
    QFETCH(QVariantList, left);

    // Gives a data row its own file, for example "remove_one_text_key", so rows cannot see each
    // other's keys.
    const QString name = QStringLiteral("remove_%1").arg(QTest::currentDataTag()).replace(' ', '_');
    TestStore store(name, {{"t", "id", columns({{"id", keyType}})}}, true);
    for (const QVariant &key : qAsConst(stored))
        QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", key}}));

    QVERIFY(store.remove(QStringLiteral("t"), removed));
    QCOMPARE(columnValues(store.rows(QStringLiteral("t"), QStringLiteral("id")), QStringLiteral("id")),
             left);
}

void tst_SqliteDB::namesStayOneIdentifier_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");

    QTest::newRow("quotes") << "it's \"t\"" << "a\"b'c";
    // Put into SQL as they are, these names would close the identifier at their own quote and let
    // the rest run as statements that drop "victim".
    QTest::newRow("statement text") << "x\"; drop table \"victim\"; --"
                                    << "v\" text); drop table \"victim\"; --";
    QTest::newRow("keyword") << "select" << "from";
}

void tst_SqliteDB::namesStayOneIdentifier()
{
    QFETCH(QString, table);
    QFETCH(QString, column);

    const QString name = QStringLiteral("names_%1").arg(QTest::currentDataTag()).replace(' ', '_');
    // "victim" holds one row that no call below addresses. If it is still there at the end, no
    // name has broken out of its quotes.
    TestStore store(name, {{"victim", "id", columns({{"id", 1}})},
                           {table, "id", columns({{"id", 1}, {column, QString()}})}},
                    true);
    QVERIFY(store.replace(table, QVariantMap{{"id", 1}, {column, "one"}}));
    QVERIFY(store.replace(table, QVariantMap{{"id", 2}, {column, "two"}}));
    QVERIFY(store.replace(QStringLiteral("victim"), QVariantMap{{"id", 7}}));

    // Qt's SQLite driver drops double quotes from the field names of a result.
    QVariantMap row;
    QVERIFY(store.queryByKey(table, 2, row));
    // For the first data row the column a"b'c is therefore looked up as ab'c.
    QCOMPARE(row.value(QString(column).remove(QLatin1Char('"'))).toString(), QStringLiteral("two"));

    // This form deletes by the value of a column and takes away row 1. The next one deletes by
    // key; 5 and 6 do not exist, which is no failure, so row 2 is left.
    QVERIFY(store.remove(table, column, QStringLiteral("one")));
    QVERIFY(store.remove(table, QVariantList{5, 6}));
    QCOMPARE(columnValues(store.rows(table, QStringLiteral("id")), QStringLiteral("id")),
             QVariantList{2});
    QVERIFY(store.clear(table));
    QVERIFY(store.rows(table, QStringLiteral("id")).isEmpty());
    QCOMPARE(store.rows(QStringLiteral("victim"), QStringLiteral("id")).size(), 1);
}

void tst_SqliteDB::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    // The slash is the escape character, so it is itself doubled: "%" becomes "/%", "_" becomes
    // "/_" and "/" becomes "//".
    QTest::newRow("percent, underscore, slash") << "50%_a/b" << "50/%/_a//b";
    QTest::newRow("brackets and signs") << "[x]&(y)" << "/[x/]/&/(y/)";
    QTest::newRow("quote stays, the pattern is bound") << "it's" << "it's";
    QTest::newRow("plain") << "文字 abc" << "文字 abc";
    QTest::newRow("empty") << "" << "";
}

void tst_SqliteDB::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(SqliteDB::escape(text), escaped);
}

void tst_SqliteDB::likePatternIsBound()
{
    TestStore store(QStringLiteral("like"), {{"t", "id", columns({{"id", QString()}})}}, true);
    for (const char *id : {"50%_a/b", "500_ab", "it's", "its"})
        QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", QString::fromUtf8(id)}}));

    QString sql = QStringLiteral("select * from \"t\" where \"id\" like ?");
    // Appends to the statement in place and has to follow the like expression. Without it SQLite
    // would take the slashes in the pattern literally and the row would not be found.
    SqliteDB::appendEscape(sql);
    QList<QVariantMap> found;
    // Only the inner text is escaped, so the outer percent signs stay wildcards. The bound pattern
    // is "%0/%/_a//%", which matches "50%_a/b" but not "500_ab".
    QVERIFY(store.queryList(sql, {QStringLiteral("%") + SqliteDB::escape(QStringLiteral("0%_a/")) + "%"},
                            found));
    QCOMPARE(columnValues(found, QStringLiteral("id")), QVariantList{"50%_a/b"});

    // A query without rows leaves the list alone, so the row found above could otherwise pass for
    // a result of this search.
    found.clear();
    QVERIFY(store.queryList(sql, {SqliteDB::escape(QStringLiteral("it's"))}, found));
    QCOMPARE(columnValues(found, QStringLiteral("id")), QVariantList{"it's"});
}

void tst_SqliteDB::queriesWithoutRowsLeaveOutputAlone()
{
    TestStore store(QStringLiteral("empty"), {{"t", "id", columns({{"id", QString()}})}}, true);
    const QString sql = QStringLiteral("select * from \"t\" where \"id\"=?");

    QVariantMap map{{"kept", 1}};
    // Finding no row counts as success. A caller can tell only from its output, which is why the
    // entry "kept" is put in beforehand.
    QVERIFY(store.queryOne(sql, QStringLiteral("none"), map));
    QCOMPARE(map, (QVariantMap{{"kept", 1}}));

    QList<QVariantMap> list{QVariantMap{{"kept", 2}}};
    QVERIFY(store.queryList(sql, {QStringLiteral("none")}, list));
    QCOMPARE(list.size(), 1);

    // A row that does not fit the target fails the query instead of throwing.
    QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", "x"}}));
    int number = 7;
    // The row is a set of named columns and cannot become an int, so the call returns false and 7
    // stays. The list below likewise must not gain a half-converted element.
    QVERIFY(!store.queryOne(sql, QStringLiteral("x"), number));
    QCOMPARE(number, 7);
    QList<int> numbers{1};
    QVERIFY(!store.queryList(sql, {QStringLiteral("x")}, numbers));
    QCOMPARE(numbers, QList<int>{1});
}

void tst_SqliteDB::failedStatementLogsNoValues()
{
    const QString secret = QStringLiteral("secret-value-8431");
    TestStore store(QStringLiteral("log"), {{"t", "id", columns({{"id", QString()}})}}, true);
    QLoggingCategory::setFilterRules(QStringLiteral("sqlite.debug=true"));
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

    // A successful write is captured as well, because the value must stay out of the debug
    // messages of either outcome.
    const bool replaced = store.replace(QStringLiteral("t"), QVariantMap{{"id", secret}});
    const bool failed = store.executeNonQuery(QStringLiteral("insert into \"nowhere\" values (?, ?)"),
                                              QVariantList{secret, 2});
    // Both settings are restored before the first check. QVERIFY returns from the function when it
    // fails, which would leave the handler installed for the tests that follow.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("sqlite.debug=false"));

    QVERIFY(replaced);
    QVERIFY(!failed);
    QVERIFY(!g_messages.isEmpty());
    // The statement is logged with its question marks, and PARAMS--(2) fits a list of two values.
    // The failure has to be the last message captured.
    QVERIFY(g_messages.last().startsWith(
        QStringLiteral("SqliteDB.execute SQL--(insert into \"nowhere\" values (?, ?)) PARAMS--(2) ERROR--(")));
    QVERIFY(g_messages.last().contains(QStringLiteral("nowhere")));
    for (const QString &message : qAsConst(g_messages))
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

void tst_SqliteDB::concurrentReplace()
{
    TestStore store(QStringLiteral("threads"),
                    {{"t", "id", columns({{"id", 1}, {"writer", QString()}})}}, true);
    constexpr int kRowsPerWriter = 100;
    std::atomic<int> failures{0};
    auto write = [&](int first, const QString &writer) {
        for (int i = first; i < first + kRowsPerWriter; ++i) {
            // Failures are counted and checked after the threads have joined, since a QVERIFY in
            // here would leave only the lambda, not the test.
            if (!store.replace(QStringLiteral("t"), QVariantMap{{"id", i}, {"writer", writer}}))
                ++failures;
        }
    };
    // The id ranges 0 to 99 and 100 to 199 do not overlap, so 200 rows are expected, the lowest id
    // from "one" and the highest from "two".
    std::thread one(write, 0, QStringLiteral("one"));
    std::thread two(write, kRowsPerWriter, QStringLiteral("two"));
    one.join();
    two.join();

    QCOMPARE(failures.load(), 0);
    const QList<QVariantMap> rows = store.rows(QStringLiteral("t"), QStringLiteral("id"));
    QCOMPARE(rows.size(), 2 * kRowsPerWriter);
    QCOMPARE(rows.first().value(QStringLiteral("writer")).toString(), QStringLiteral("one"));
    QCOMPARE(rows.last().value(QStringLiteral("writer")).toString(), QStringLiteral("two"));
}

void tst_SqliteDB::connectionsCloseWithTheirThread()
{
    const QString name = QStringLiteral("kept_thread");
    TestStore store(name, {{"t", "id", columns({{"id", 1}})}}, true);
    QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"id", 1}}));
    QCOMPARE(connectionsOf(name), 1);

    bool written = false;
    int whileRunning = 0;
    std::thread plain([&] {
        written = store.replace(QStringLiteral("t"), QVariantMap{{"id", 2}})
                  && store.replace(QStringLiteral("t"), QVariantMap{{"id", 3}});
        // Counted inside the thread, because its connection is gone after the join. Two writes and
        // still 2 in total: the main thread's connection plus one that both writes shared.
        whileRunning = connectionsOf(name);
    });
    plain.join();
    QVERIFY(written);
    QCOMPARE(whileRunning, 2);
    QCOMPARE(connectionsOf(name), 1);

    WorkerThread worker;
    worker.run([&] { written = store.replace(QStringLiteral("t"), QVariantMap{{"id", 4}}); });
    QVERIFY(written);
    // Unlike the plain thread, the worker is still alive after its call, so its connection stays
    // open until stop().
    QCOMPARE(connectionsOf(name), 2);
    worker.stop();
    QCOMPARE(connectionsOf(name), 1);
    QCOMPARE(store.rows(QStringLiteral("t"), QStringLiteral("id")).size(), 4);
}

void tst_SqliteDB::connectionsCloseWithTheStore()
{
    const QString name = QStringLiteral("kept_store");
    // Held by pointer so that the store can be destroyed while the worker is still running.
    auto store = std::make_unique<TestStore>(name, QList<TableDef>{{"t", "id", columns({{"id", 1}})}}, true);
    WorkerThread worker;
    bool written = false;
    worker.run([&] { written = store->replace(QStringLiteral("t"), QVariantMap{{"id", 1}}); });
    QVERIFY(written);
    QCOMPARE(store->rows(QStringLiteral("t"), QStringLiteral("id")).size(), 1);
    QCOMPARE(connectionsOf(name), 2);

    // Destroying the store on this thread also has to close the connection that the worker opened.
    store.reset();
    QCOMPARE(connectionsOf(name), 0);
    // The worker outlives the store; its end finds nothing left to close.
    worker.stop();
    QCOMPARE(connectionsOf(name), 0);

    // Opened without recreate, so the row proves that closing the connections from outside lost
    // nothing.
    TestStore reopened(name, {{"t", "id", columns({{"id", 1}})}});
    QCOMPARE(reopened.rows(QStringLiteral("t"), QStringLiteral("id")).size(), 1);
}

void tst_SqliteDB::recreatingAFileAnotherStoreHolds()
{
    const QString name = QStringLiteral("recreated");
    const QList<TableDef> tables{{"t", "id", columns({{"id", QString()}})}};
    TestStore holder(name, tables, true);
    WorkerThread worker;
    bool written = false;
    // The worker and the main thread both write before the file is recreated, so that each already
    // has a connection to the old file. One opened later would reach the new file anyway.
    worker.run([&] { written = holder.replace(QStringLiteral("t"), QVariantMap{{"id", "old worker"}}); });
    QVERIFY(written);
    QVERIFY(holder.replace(QStringLiteral("t"), QVariantMap{{"id", "old"}}));

    TestStore recreating(name, tables, true);
    QVERIFY(recreating.isNewFileCreated());
    QVERIFY(recreating.rows(QStringLiteral("t"), QStringLiteral("id")).isEmpty());

    // The holder's connections, on both threads, now reach the new file.
    QVERIFY(holder.replace(QStringLiteral("t"), QVariantMap{{"id", "new"}}));
    worker.run([&] { written = holder.replace(QStringLiteral("t"), QVariantMap{{"id", "new worker"}}); });
    QVERIFY(written);
    // "old" and "old worker" must be missing, and both stores must see the same two rows, which
    // shows that they work on one file.
    const QVariantList expected{"new", "new worker"};
    QCOMPARE(columnValues(recreating.rows(QStringLiteral("t"), QStringLiteral("id")), QStringLiteral("id")),
             expected);
    QCOMPARE(columnValues(holder.rows(QStringLiteral("t"), QStringLiteral("id")), QStringLiteral("id")),
             expected);
}

void tst_SqliteDB::keptStatementsStayExact()
{
    TestStore store(QStringLiteral("kept_statements"),
                    {{"t", "id", columns({{"id", 1}, {"v", QString()}})}}, true);
    // The runs below share this exact text, so a statement the store has kept can be used again
    // for them.
    const QString insert = QStringLiteral("insert into \"t\" values (?, ?)");
    QVERIFY(store.executeNonQuery(insert, QVariantList{1, "one"}));
    // Too few values fail as on a fresh statement instead of reusing the last ones.
    QVERIFY(!store.executeNonQuery(insert, QVariantList{2}));
    // The store stays usable after a failed run.
    QVERIFY(!store.executeNonQuery(insert, QVariantList{1, "duplicate"}));
    QVERIFY(store.executeNonQuery(insert, QVariantList{3, "three"}));

    // A query stopped after its first row leaves the file free for other connections.
    QVariantMap first;
    QVERIFY(store.queryOne(QStringLiteral("select * from \"t\" order by \"id\""), QVariantList(), first));
    QCOMPARE(first.value(QStringLiteral("v")).toString(), QStringLiteral("one"));
    bool written = false;
    // Written from another thread so that it goes through another connection. A read left open by
    // queryOne(), which stops at id 1 with id 3 still to come, could block it.
    std::thread other([&] { written = store.replace(QStringLiteral("t"), QVariantMap{{"id", 4}}); });
    other.join();
    QVERIFY(written);
    QCOMPARE(columnValues(store.rows(QStringLiteral("t"), QStringLiteral("id")), QStringLiteral("id")),
             (QVariantList{1, 3, 4}));
}

// There is no column for the expected result: the row that Qt's driver writes is the expectation.
void tst_SqliteDB::valuesStoredAsTheDriverStoresThem_data()
{
    QTest::addColumn<QVariant>("declared"); // decides the column's type
    QTest::addColumn<QVariant>("value");
    // A fixed UTC time with milliseconds keeps the result independent of the clock and the local
    // time zone, and shows if the fraction gets lost.
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);
    QTest::newRow("int") << QVariant(1) << QVariant(-42);
    QTest::newRow("bool") << QVariant(1) << QVariant(true);
    QTest::newRow("uint") << QVariant(1u) << QVariant(4000000000u);
    QTest::newRow("long long") << QVariant(qint64(1)) << QVariant(qint64(1) << 40);
    QTest::newRow("unsigned long long") << QVariant(quint64(1)) << QVariant(quint64(1700000000000ULL));
    // This is 18446744073709551615, above 9223372036854775807, the largest integer SQLite can
    // store.
    QTest::newRow("beyond 64 bits") << QVariant(quint64(1)) << QVariant(~quint64(0));
    QTest::newRow("double") << QVariant(1.5) << QVariant(-0.25);
    QTest::newRow("text") << QVariant(QString()) << QVariant(QStringLiteral("消息 body"));
    // Qt tells an empty string from a null one, so the two need a row each.
    QTest::newRow("empty text") << QVariant(QString()) << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString()) << QVariant(QString());
    QTest::newRow("number as text") << QVariant(1) << QVariant(QStringLiteral("17"));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    QTest::newRow("bytes") << QVariant(QByteArray()) << QVariant(QByteArray("\0\1bytes", 7));
    QTest::newRow("date and time") << QVariant(QString()) << QVariant(when);
    QTest::newRow("time") << QVariant(QString()) << QVariant(when.time());
    QTest::newRow("date") << QVariant(QString()) << QVariant(when.date());
    QTest::newRow("map") << QVariant(QString()) << QVariant(QVariantMap{{"k", 1}});
    QTest::newRow("none") << QVariant(1) << QVariant();
}

// The store writes its rows on SQLite directly; every kind of value must end
// up in the file as it does through Qt's driver.
void tst_SqliteDB::valuesStoredAsTheDriverStoresThem()
{
    QFETCH(QVariant, declared);
    QFETCH(QVariant, value);
    TestStore store(QStringLiteral("kinds"), {{"t", "id", columns({{"id", QString()}, {"v", declared}})}}, true);
    // "a" and "w" are not columns. They sort before "id" and after "v" in the map, so skipping
    // them must not shift the values next to them.
    QVERIFY(store.replace(QStringLiteral("t"), QVariantMap{{"a", 0}, {"id", "store"}, {"v", value}, {"w", 1}}));
    QVERIFY(store.executeNonQuery(QStringLiteral("insert into \"t\" values (?, ?)"), QVariantList{"list", value}));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kinds_driver"));
        // The same file the store has open, so all three rows land in one table with the same
        // column types.
        db.setDatabaseName(KXAppPaths::path(QStringLiteral("localdb/kinds.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("insert into \"t\" values (?, ?)")));
        query.bindValue(0, QStringLiteral("driver"));
        query.bindValue(1, value);
        QVERIFY(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kinds_driver"));

    QList<QVariantMap> stored;
    // typeof() gives the storage class and quote() the value as an SQL literal, so 17 and '17', or
    // NULL and '', stay distinct where a comparison of converted values might not show it.
    QVERIFY(store.queryList(QStringLiteral("select id, typeof(v) as kind, quote(v) as text from \"t\" order by id"),
                            {}, stored));
    QCOMPARE(columnValues(stored, QStringLiteral("id")), (QVariantList{"driver", "list", "store"}));
    // "driver" sorts first, so it is the reference; the other two are the positional insert and
    // replace().
    const QVariantMap driver = stored.at(0);
    for (const QVariantMap &row : {stored.at(1), stored.at(2)}) {
        QCOMPARE(row.value(QStringLiteral("kind")), driver.value(QStringLiteral("kind")));
        QCOMPARE(row.value(QStringLiteral("text")), driver.value(QStringLiteral("text")));
    }
}

// Runs the tests with a QCoreApplication, without a display. The moc include after it is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_SqliteDB)
#include "tst_SqliteDB.moc"
