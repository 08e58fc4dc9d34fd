/*
 * Checks the SQLite stores behind DefaultPersistenceService: logins in login.db, and sessions and
 * messages in a file named after the user's organisation and id. The tests write through the
 * service and then look from outside, with a second service or a raw connection, to see what
 * really reached the file. Login data is removed after each test, but the message store of user u7
 * lives on from test to test, so the message tests use session names of their own and depend on
 * their order. The program also serves as its own child process: started with a certain
 * environment variable, it writes until it is killed.
 */
#include "business/stores/DefaultPersistenceService.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QProcess>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

namespace {

// Remembering the password and logging in automatically are set together; the fixed time and the
// extra parameter are there to be compared after loading.
KXLoginInfo login(const QString &id, const QString &password, bool remember)
{
    KXLoginInfo info;
    info.setID(id);
    info.setPassword(password);
    info.setRememberPwd(remember);
    info.setAutoLogin(remember);
    info.setLoginTime(1700000000);
    info.setExtendParam(QStringLiteral("VID"), QStringLiteral("v-1"), QStringLiteral("business"));
    return info;
}

KXMessage message(const QString &id, const QString &session, qint64 time)
{
    KXMessage m;
    m.setID(id);
    m.setSessionId(session);
    m.setTime(time);
    return m;
}

// Names the folder the child process writes to; its mere presence turns the program into the
// writer instead of the test.
const char kWriterVariable[] = "KX_PERSISTENCE_WRITER_FOLDER";
// The killed-writer test counts rows in multiples of this number, so writer and check have to
// share it.
constexpr int kWriterBatch = 400;

// Ids are the prefix and a running number, "a-0", "a-1" and so on, so batches with the same prefix
// overwrite each other while different prefixes add rows.
QList<KXMessage> batch(const QString &prefix, const QString &session, int count)
{
    QList<KXMessage> messages;
    for (int i = 0; i < count; ++i)
        messages << message(QStringLiteral("%1-%2").arg(prefix).arg(i), session, 1000 + i);
    return messages;
}

// Runs a SQL statement on the message store of user u7 in organisation 41,
// as another program would.
bool runRaw(const QString &sql)
{
    bool ok = false;
    {
        // The inner block ends the life of the connection object and its query before
        // removeDatabase, which Qt requires. The name "raw" keeps this connection apart from the
        // others.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(KXAppPaths::path(QStringLiteral("localdb/41_u7_msgs.db")));
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

// A writer that is killed: saves batches without end, saying after each one
// how many it has stored.
int runWriter(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KXTestEnv::useAppDir(qEnvironmentVariable(kWriterVariable));
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    // Id and organisation make up the file name, "9_writer_msgs.db", which the parent process
    // opens afterwards.
    self->setID(QStringLiteral("writer"));
    self->setOrgId(QStringLiteral("9"));
    DefaultPersistenceService service(KXPlatform::instance()->getContextService());
    for (int round = 0;; ++round) {
        // The prefix changes with each round, so every batch adds 400 new rows. A batch that
        // cannot be saved ends the process with code 3, and the parent then runs out of lines to
        // read.
        if (!service.saveMessages(batch(QStringLiteral("r%1").arg(round), QStringLiteral("s"), kWriterBatch)))
            return 3;
        // Printed only after the batch was saved, so n lines promise at least n stored batches.
        // Output to a pipe is buffered, and without the flush the parent would not see the lines
        // in time.
        std::printf("%d\n", round + 1);
        std::fflush(stdout);
    }
}

} // namespace

class tst_DefaultPersistenceService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rememberedPasswordIsSealed_data();
    void rememberedPasswordIsSealed();
    void clearPasswordOfOlderStoreIsSealedOnRead();
    void loginWithoutAccountIsNotKept();
    void deleteLoginInfo();
    void messages();
    void sessions();
    void batchesAreAllOrNothing();
    void messageStoreMadeOnceByTwoThreads();
    void killedWriterLeavesOpenableStore();

private:
    // The raw password column of the account, as another program would read it.
    QString storedPassword(const QString &id);
    // Changes the existing row of the account past the service, to imitate what another program
    // left there; the account must have been saved before.
    void storeRaw(const QString &id, const QString &password, bool remember);

    QTemporaryDir m_dir;
    // Declared before the service that is built with it, so it is destroyed after the service.
    std::unique_ptr<KXSecretBox> m_box;
    std::unique_ptr<DefaultPersistenceService> m_service;
};

void tst_DefaultPersistenceService::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    QVERIFY(self);
    // With organisation 41 this leads to "localdb/41_u7_msgs.db", the file that runRaw and the
    // message test name directly.
    self->setID(QStringLiteral("u7"));
    self->setOrgId(QStringLiteral("41"));
}

void tst_DefaultPersistenceService::init()
{
    // Each test gets a new box but the same key file, so values sealed through one box can be
    // opened through a later one.
    m_box = std::make_unique<KXSecretBox>(m_dir.filePath(QStringLiteral("secret.key")));
    m_service = std::make_unique<DefaultPersistenceService>(KXPlatform::instance()->getContextService(), *m_box);
}

void tst_DefaultPersistenceService::cleanup()
{
    // The service goes first, so that it no longer holds the login file when that is deleted. The
    // message store is left in place.
    m_service.reset();
    QFile::remove(KXAppPaths::path(QStringLiteral("localdb/login.db")));
}

QString tst_DefaultPersistenceService::storedPassword(const QString &id)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(KXAppPaths::path(QStringLiteral("localdb/login.db")));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select password from kx_login_info where id=?"));
            query.addBindValue(id);
            // A file that cannot be opened, a missing row and an empty password all give an empty
            // string.
            if (query.exec() && query.next())
                value = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

void tst_DefaultPersistenceService::storeRaw(const QString &id, const QString &password, bool remember)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(KXAppPaths::path(QStringLiteral("localdb/login.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("update kx_login_info set password=?, remember_password=? where id=?"));
        query.addBindValue(password);
        query.addBindValue(remember ? 1 : 0);
        query.addBindValue(id);
        QVERIFY(query.exec());
        // An update that matches no row is no SQL error, so the count is what shows that the
        // account was there.
        QCOMPARE(query.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

void tst_DefaultPersistenceService::rememberedPasswordIsSealed_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("remembered")     << true << QStringLiteral("s3cret-pass");
    QTest::newRow("not remembered") << false << QString();
}

void tst_DefaultPersistenceService::rememberedPasswordIsSealed()
{
    QFETCH(bool, remember);
    QFETCH(QString, loaded);

    m_service->SaveLoginInfo(login(QStringLiteral("13800138000"), QStringLiteral("s3cret-pass"), remember));

    const QString stored = storedPassword(QStringLiteral("13800138000"));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    // A remembered password is stored sealed; one that is not to be remembered is not stored in
    // any form that holds it, and loads as empty.
    QCOMPARE(KXSecretBox::isSealed(stored), remember);

    // A second service reads the file afresh, so the values cannot come from the first one's
    // memory. Logins are not tied to a user, so it works without a context service.
    DefaultPersistenceService reopened(nullptr, *m_box);
    const QMap<QString, KXLoginInfo> logins = reopened.LoadLoginInfo({});
    QCOMPARE(logins.keys(), QStringList{QStringLiteral("13800138000")});
    const KXLoginInfo &info = logins.first();
    QCOMPARE(info.getPassword(), loaded);
    QCOMPARE(info.getRememberPwd(), remember);
    QCOMPARE(info.getAutoLogin(), remember);
    QCOMPARE(info.getLoginTime(), qint64(1700000000));
    QCOMPARE(info.getExtendParam(QStringLiteral("VID"), QStringLiteral("business")).toString(), QStringLiteral("v-1"));
}

void tst_DefaultPersistenceService::clearPasswordOfOlderStoreIsSealedOnRead()
{
    // Saving first creates the rows; their sealed passwords are then overwritten with clear text,
    // as an older store would hold it.
    m_service->SaveLoginInfo(login(QStringLiteral("kept"), QStringLiteral("x"), true));
    m_service->SaveLoginInfo(login(QStringLiteral("dropped"), QStringLiteral("x"), true));
    storeRaw(QStringLiteral("kept"), QStringLiteral("plain-old-1"), true);
    storeRaw(QStringLiteral("dropped"), QStringLiteral("plain-old-2"), false);

    const QMap<QString, KXLoginInfo> logins = m_service->LoadLoginInfo({});
    QCOMPARE(logins.value(QStringLiteral("kept")).getPassword(), QStringLiteral("plain-old-1"));
    // The clear password of an account that does not want it remembered is dropped on reading, not
    // sealed.
    QCOMPARE(logins.value(QStringLiteral("dropped")).getPassword(), QString());

    // Written back at once: nothing of either is left in clear.
    const QString kept = storedPassword(QStringLiteral("kept"));
    QVERIFY(KXSecretBox::isSealed(kept));
    QCOMPARE(storedPassword(QStringLiteral("dropped")), QString());
    // This second load has to go through the value just sealed, and so shows that it can be opened
    // again.
    QCOMPARE(m_service->LoadLoginInfo({}).value(QStringLiteral("kept")).getPassword(), QStringLiteral("plain-old-1"));
}

void tst_DefaultPersistenceService::loginWithoutAccountIsNotKept()
{
    // A login by token has no account id, and the id is what a stored login is found by.
    KXLoginInfo token;
    token.setLoginModel(2);
    m_service->SaveLoginInfo(token);
    QVERIFY(m_service->LoadLoginInfo({}).isEmpty());
}

void tst_DefaultPersistenceService::deleteLoginInfo()
{
    m_service->SaveLoginInfo(login(QStringLiteral("a"), QStringLiteral("pw-a-123"), true));
    m_service->SaveLoginInfo(login(QStringLiteral("b"), QStringLiteral("pw-b-123"), true));
    m_service->DeleteLoginInfo(QStringLiteral("a"));
    QCOMPARE(m_service->LoadLoginInfo({}).keys(), QStringList{QStringLiteral("b")});
}

void tst_DefaultPersistenceService::messages()
{
    // Holds only while no earlier test has made the message store of u7; the tests before this one
    // deal with logins alone.
    QVERIFY(!m_service->isSessionLoadSuccessful()); // first run of this user

    for (int i = 1; i <= 5; ++i)
        m_service->SaveMessage(message(QStringLiteral("m%1").arg(i), QStringLiteral("s1"), 1000 + i));
    m_service->SaveMessage(message(QStringLiteral("other"), QStringLiteral("s2"), 5000));
    QVERIFY(QFile::exists(KXAppPaths::path(QStringLiteral("localdb/41_u7_msgs.db"))));
    // The same id as a stored message, so saving replaces that row: the count below stays at five
    // and the body is the new one.
    KXMessage changed = message(QStringLiteral("m1"), QStringLiteral("s1"), 1001);
    changed.setBody(QStringLiteral("second version"));
    m_service->SaveMessage(changed);

    const QMap<QString, KXMessage> all = m_service->LoadMessage(QStringLiteral("s1"), 0);
    QCOMPARE(all.keys(), (QStringList{"m1", "m2", "m3", "m4", "m5"}));
    QCOMPARE(all.value(QStringLiteral("m1")).getBody(), QStringLiteral("second version"));
    // The number limits the result to the newest messages, m4 and m5 for 2, while 0 above means no
    // limit.
    QCOMPARE(m_service->LoadMessage(QStringLiteral("s1"), 2).keys(), (QStringList{"m4", "m5"}));

    m_service->removeMessage(QStringLiteral("m5"));
    // With m5 gone, the newest single message is m4.
    QCOMPARE(m_service->LoadMessage(QStringLiteral("s1"), 1).keys(), QStringList{"m4"});
    m_service->clearMessages(QStringLiteral("s1"));
    QVERIFY(m_service->LoadMessage(QStringLiteral("s1"), 0).isEmpty());
    // Clearing works on one session only; the message in "s2" survives.
    QCOMPARE(m_service->LoadMessage(QStringLiteral("s2"), 0).size(), 1);
}

void tst_DefaultPersistenceService::sessions()
{
    KXSession kept;
    kept.setID(QStringLiteral("kept"));
    KXSession gone;
    gone.setID(QStringLiteral("gone"));
    m_service->SaveSession(kept);
    m_service->SaveSession(gone);
    m_service->SaveMessage(message(QStringLiteral("g1"), QStringLiteral("gone"), 1));
    m_service->SaveMessage(message(QStringLiteral("k1"), QStringLiteral("kept"), 1));

    m_service->DeleteSession(gone);
    QCOMPARE(m_service->LoadSession().keys(), QStringList{QStringLiteral("kept")});
    // Deleting a session takes its messages along.
    QVERIFY(m_service->LoadMessage(QStringLiteral("gone"), 0).isEmpty());

    // The other way round, clearing the messages leaves the session itself in the list.
    m_service->clearMessages(QStringLiteral("kept"));
    QCOMPARE(m_service->LoadSession().keys(), QStringList{QStringLiteral("kept")});

    DefaultPersistenceService reopened(KXPlatform::instance()->getContextService(), *m_box);
    // The store now exists with a session in it, so a new service reports success where the first
    // run reported none.
    QVERIFY(reopened.isSessionLoadSuccessful());
}

void tst_DefaultPersistenceService::batchesAreAllOrNothing()
{
    QVERIFY(m_service->saveMessages(batch(QStringLiteral("a"), QStringLiteral("batch"), 3)));
    QCOMPARE(m_service->LoadMessage(QStringLiteral("batch"), 0).size(), 3);

    // A row the file refuses half-way through a batch.
    QVERIFY(runRaw(QStringLiteral("create trigger refuse before insert on kx_message when new.id = 'bad' "
                                  "begin select raise(abort, 'refused'); end")));
    // Two good rows come before the refused one, so a save without a transaction would leave b-0
    // and b-1 behind.
    QList<KXMessage> failing = batch(QStringLiteral("b"), QStringLiteral("batch"), 2);
    failing << message(QStringLiteral("bad"), QStringLiteral("batch"), 5000);
    QVERIFY(!m_service->saveMessages(failing));
    // Replacing also removes the session's old messages first; when it fails, that removal has to
    // be undone as well, which is why a-0 to a-2 are expected below.
    QVERIFY(!m_service->replaceSessionMessages(QStringLiteral("batch"), failing));
    QCOMPARE(m_service->LoadMessage(QStringLiteral("batch"), 0).keys(), (QStringList{"a-0", "a-1", "a-2"}));

    QVERIFY(m_service->replaceSessionMessages(QStringLiteral("batch"), failing.mid(0, 2)));
    QCOMPARE(m_service->LoadMessage(QStringLiteral("batch"), 0).keys(), (QStringList{"b-0", "b-1"}));
    // The trigger is part of the file, which outlives this test, so it has to be removed again.
    QVERIFY(runRaw(QStringLiteral("drop trigger refuse")));
}

void tst_DefaultPersistenceService::messageStoreMadeOnceByTwoThreads()
{
    // A user seen for the first time: the store's file is new, whichever
    // thread asks first.
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    // The new id must be set before the service and the threads run, so that they ask for a file
    // that does not exist yet.
    self->setID(QStringLiteral("u8"));
    DefaultPersistenceService service(KXPlatform::instance()->getContextService(), *m_box);
    // Starts at 0 and so holds both threads until release(2) lets them go together, which makes
    // their first accesses fall as close as possible.
    QSemaphore start;
    QList<QThread *> threads;
    for (int t = 0; t < 2; ++t) {
        threads << QThread::create([&service, &start, t] {
            start.acquire();
            service.SaveMessage(message(QStringLiteral("t%1").arg(t), QStringLiteral("race"), t));
        });
        threads.last()->start();
    }
    start.release(2);
    for (QThread *thread : threads) {
        // Both threads use the service and the semaphore by reference, so they have to end before
        // this function does.
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    // The user object is shared by all tests and has to be u7 again for later ones. The checks
    // below rely on the service staying with the store its threads opened.
    self->setID(QStringLiteral("u7"));
    QCOMPARE(service.LoadMessage(QStringLiteral("race"), 0).keys(), (QStringList{"t0", "t1"}));
    QVERIFY(!service.isSessionLoadSuccessful());
}

void tst_DefaultPersistenceService::killedWriterLeavesOpenableStore()
{
    QTemporaryDir folder;
    QProcess writer;
    // The child gets the whole environment plus the one variable, since it may need the rest to
    // find its libraries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kWriterVariable), folder.path());
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), QStringList());
    // Killed while it is in the middle of its later batches.
    QByteArray said;
    // One read may bring several lines or part of one, so the line ends are counted in all that
    // was received. The loop also ends when nothing arrives for 30 seconds or the child has ended.
    while (said.count('\n') < 3 && writer.waitForReadyRead(30000))
        said += writer.readAllStandardOutput();
    QVERIFY2(said.count('\n') >= 3, writer.readAllStandardError().constData());
    // kill() ends the process at once, so the writer has no chance to finish its batch or close
    // the store.
    writer.kill();
    QVERIFY(writer.waitForFinished(30000));

    const QString file = folder.filePath(QStringLiteral("localdb/9_writer_msgs.db"));
    QVERIFY(QFile::exists(file));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // SQLite answers with the single row "ok" when it finds the file undamaged.
        QVERIFY(query.exec(QStringLiteral("pragma integrity_check")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
        QVERIFY(query.exec(QStringLiteral("select count(*) from kx_message")) && query.next());
        const int rows = query.value(0).toInt();
        // At least three batches were reported; more may have been stored before the kill. If it
        // struck during the fourth, 1200 or 1600 rows are right, but 1350 would be part of a
        // batch.
        QVERIFY(rows >= 3 * kWriterBatch);
        QCOMPARE(rows % kWriterBatch, 0); // whole batches only
        // The store must also accept new rows, so that no lock or half-finished change of the
        // killed process stands in the way.
        QVERIFY(query.exec(QStringLiteral("insert into kx_message (id, session_id) values ('after', 's')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("after"));
}

int main(int argc, char **argv)
{
    // Comes before the application object below, because runWriter makes its own and a process may
    // have only one. The usual QTest main macro leaves no place for this choice.
    if (qEnvironmentVariableIsSet(kWriterVariable))
        return runWriter(argc, argv);
    QCoreApplication app(argc, argv);
    tst_DefaultPersistenceService test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DefaultPersistenceService.moc"
