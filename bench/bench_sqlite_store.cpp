// Message store throughput: KXMessage records written one by one through a
// SqliteDB subclass (the record's map, the store's lock and the statement it
// keeps on the thread's connection, for every record, as the store works),
// against the same rows written through one open connection with one
// prepared "replace into". Both run in autocommit mode, one transaction per
// row, under SQLite's default pragmas.
//
// Usage: bench_sqlite_store [rows = 100000] [folder = a new temporary folder]
// The folder decides the storage: on a disk every row costs a sync, on tmpfs
// (/dev/shm) the figures show the code's own cost.

#include "platform/core/KXAppPaths.h"
#include "platform/core/KXMessage.h"
#include "platform/services/SqliteDB.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSessions = 1000;
const QString kTable = QStringLiteral("kx_message");

class MessageStore : public SqliteDB
{
public:
    MessageStore()
        : SqliteDB(QStringLiteral("bench_messages"), true)
    {
    }

    bool save(const KXMessage &message) { return replace(kTable, message); }

    int rowCount()
    {
        QVariantMap row;
        queryOne(QStringLiteral("select count(*) as n from \"kx_message\""), QList<QVariant>(), row);
        return row.value(QStringLiteral("n")).toInt();
    }

protected:
    void registerTables() override
    {
        registeTable(kTable, QStringLiteral("id"), KxProperties(KXMessage().toMap()));
    }
};

QList<KXMessage> makeMessages(int count)
{
    QList<KXMessage> messages;
    messages.reserve(count);
    const quint64 start = 1700000000000ULL;
    for (int i = 0; i < count; ++i) {
        KXMessage message;
        message.setID(QStringLiteral("msg-%1").arg(i));
        message.setSessionId(QStringLiteral("session-%1@muc.bench.test").arg(i % kSessions));
        message.setSenderId(QStringLiteral("user-%1").arg(i % 37));
        message.setType(1);
        message.setTime(start + quint64(i));
        message.setBody(QStringLiteral("消息正文 message body number %1").arg(i));
        message.setSendStatus(KXMessage::Sent);
        messages.append(message);
    }
    return messages;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The plain baseline: same columns, same row values, one prepared statement.
double plainRowsPerSecond(const QString &path, const QList<QVariantMap> &rows, int &stored)
{
    const QString connection = QStringLiteral("bench_plain");
    double rate = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return 0;
        const QStringList columns = rows.first().keys();
        QStringList definitions;
        QStringList names;
        QStringList marks;
        for (const QString &column : columns) {
            const QVariant::Type type = rows.first().value(column).type();
            const QString sqlType = type == QVariant::String ? QStringLiteral("text")
                                    : type == QVariant::Int || type == QVariant::Bool
                                        ? QStringLiteral("integer")
                                        : QStringLiteral("bigint");
            definitions.append(quoted(column) + QLatin1Char(' ') + sqlType
                               + (column == QLatin1String("id") ? QStringLiteral(" not null") : QString()));
            names.append(quoted(column));
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery query(db);
        query.exec(QStringLiteral("create table %1 (%2,PRIMARY KEY(\"id\"))")
                       .arg(quoted(kTable), definitions.join(QLatin1Char(','))));
        query.prepare(QStringLiteral("replace into %1 (%2) values (%3)")
                          .arg(quoted(kTable), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));

        QElapsedTimer timer;
        timer.start();
        for (const QVariantMap &row : rows) {
            for (int i = 0; i < columns.size(); ++i)
                query.bindValue(i, row.value(columns.at(i)));
            if (!query.exec()) {
                std::fprintf(stderr, "plain insert failed: %s\n", qPrintable(query.lastError().text()));
                return 0;
            }
        }
        rate = rows.size() / (timer.nsecsElapsed() / 1e9);

        query.exec(QStringLiteral("select count(*) from %1").arg(quoted(kTable)));
        stored = query.next() ? query.value(0).toInt() : 0;
        query.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rate;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_sqlite_store [rows] [folder]\n");
        return 2;
    }
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder;
    if (argc > 2) {
        temporary = std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench_sqlite_XXXXXX"));
    } else {
        temporary = std::make_unique<QTemporaryDir>();
    }
    if (!temporary->isValid()) {
        std::fprintf(stderr, "cannot create a working folder\n");
        return 1;
    }
    folder = temporary->path();
    KXAppPaths::setAppDir(folder);
    // One debug line per statement would measure the terminal, not the store.
    QLoggingCategory::setFilterRules(QStringLiteral("sqlite.debug=false"));

    const QList<KXMessage> messages = makeMessages(count);
    QList<QVariantMap> rows;
    rows.reserve(count);
    for (const KXMessage &message : messages)
        rows.append(message.toMap());

    MessageStore store;
    store.rowCount(); // registration: creates the table outside the timing
    QElapsedTimer timer;
    timer.start();
    for (const KXMessage &message : messages) {
        if (!store.save(message)) {
            std::fprintf(stderr, "store replace failed\n");
            return 1;
        }
    }
    const double storeRate = count / (timer.nsecsElapsed() / 1e9);
    const int storeRows = store.rowCount();

    int plainRows = 0;
    const double plainRate = plainRowsPerSecond(folder + QStringLiteral("/plain.db"), rows, plainRows);
    if (storeRows != count || plainRows != count || plainRate <= 0) {
        std::fprintf(stderr, "row counts differ: store %d, plain %d, expected %d\n", storeRows, plainRows, count);
        return 1;
    }

    std::printf("rows %d rows\n", count);
    std::printf("sessions %d sessions\n", kSessions);
    std::printf("store_replace_rate %.0f rows/s\n", storeRate);
    std::printf("plain_replace_rate %.0f rows/s\n", plainRate);
    std::printf("ratio %.3f store/plain\n", storeRate / plainRate);
    return 0;
}
