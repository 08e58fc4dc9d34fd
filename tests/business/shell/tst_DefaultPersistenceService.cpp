/*
 * Runs the persistence service against real SQLite files in a temporary application folder and
 * checks both what it loads back and what the password column holds on disk. Logins live in
 * localdb/login.db, which storedPassword and storeRaw open through a connection of their own, past
 * the service. Messages and sessions go to a database named after the organisation and user that
 * initTestCase sets. Each test gets a new key box and service, but cleanup deletes only the login
 * database, so the message database carries over: messages() expects a first run and has to come
 * before sessions().
 */
#include "business/shell/DefaultPersistenceService.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one flag sets both remember and auto-login, so a data row checks the two together. The login
// time is a constant so that it can be compared exactly after the round trip.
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

// The body stays unset, so a text found there later can only come from a second save of the same
// id.
KXMessage message(const QString &id, const QString &session, qint64 time)
{
    KXMessage m;
    m.setID(id);
    m.setSessionId(session);
    m.setTime(time);
    return m;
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

private:
    // The raw password column of the account, as another program would read it.
    QString storedPassword(const QString &id);
    // Puts a password into the row in whatever form it is given, sealed or not, to imitate a store
    // written earlier. The account must already have been saved.
    void storeRaw(const QString &id, const QString &password, bool remember);

    // Declared first and so destroyed last: the service and the box are gone before the folder is
    // deleted.
    QTemporaryDir m_dir;
    // Declared ahead of the service, which is constructed with it, so that the box outlives the
    // service.
    std::unique_ptr<KXSecretBox> m_box;
    std::unique_ptr<DefaultPersistenceService> m_service;
};

void tst_DefaultPersistenceService::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    QVERIFY(self);
    // These two ids make up the file name that messages() looks for: organisation 41 and user u7
    // give 41_u7_msgs.db.
    self->setID(QStringLiteral("u7"));
    self->setOrgId(QStringLiteral("41"));
}

void tst_DefaultPersistenceService::init()
{
    // The box is made first because the service takes it as an argument. The key file path is the
    // same for each test, and cleanup has already dropped the service built on the previous box.
    m_box = std::make_unique<KXSecretBox>(m_dir.filePath(QStringLiteral("secret.key")));
    m_service = std::make_unique<DefaultPersistenceService>(KXPlatform::instance()->getContextService(), *m_box);
}

void tst_DefaultPersistenceService::cleanup()
{
    // The service goes first, so the file is not deleted under a live one. The next test then
    // starts without any login rows.
    m_service.reset();
    QFile::remove(KXAppPaths::path(QStringLiteral("localdb/login.db")));
}

// A database that does not open, a failed query and an absent row all give a null string, which
// compares equal to an empty password. A caller that expects an empty result needs another check
// that the row exists.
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
            if (query.exec() && query.next())
                value = query.value(0).toString();
        }
    }
    // The inner block has ended, so the database handle and the query are destroyed by now; Qt
    // warns that a connection is still in use when it is removed while either exists.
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
        // An update with an unknown id succeeds and changes nothing, so the row count is what
        // proves that the account was there.
        QCOMPARE(query.numRowsAffected(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

void tst_DefaultPersistenceService::rememberedPasswordIsSealed_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("remembered")     << true << QStringLiteral("s3cret-pass");
    // The account itself is still kept in this case; only its password is not.
    QTest::newRow("not remembered") << false << QString();
}

void tst_DefaultPersistenceService::rememberedPasswordIsSealed()
{
    QFETCH(bool, remember);
    QFETCH(QString, loaded);

    m_service->SaveLoginInfo(login(QStringLiteral("13800138000"), QStringLiteral("s3cret-pass"), remember));

    const QString stored = storedPassword(QStringLiteral("13800138000"));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    // With remember off the column must be neither readable nor sealed: no password is stored, not
    // even in sealed form.
    QCOMPARE(KXSecretBox::isSealed(stored), remember);

    // A second instance with the same box has to read the values from the file, so nothing the
    // first one holds in memory can make the test pass. It gets no context service, which loading
    // logins must manage without.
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
    // These saves only create the rows. Their passwords are replaced below, one account remembered
    // and one not.
    m_service->SaveLoginInfo(login(QStringLiteral("kept"), QStringLiteral("x"), true));
    m_service->SaveLoginInfo(login(QStringLiteral("dropped"), QStringLiteral("x"), true));
    storeRaw(QStringLiteral("kept"), QStringLiteral("plain-old-1"), true);
    storeRaw(QStringLiteral("dropped"), QStringLiteral("plain-old-2"), false);

    // Loading also writes here: it returns the clear password of the remembered account and an
    // empty one for the other, and changes both rows in the database.
    const QMap<QString, KXLoginInfo> logins = m_service->LoadLoginInfo({});
    QCOMPARE(logins.value(QStringLiteral("kept")).getPassword(), QStringLiteral("plain-old-1"));
    QCOMPARE(logins.value(QStringLiteral("dropped")).getPassword(), QString());

    // Written back at once: nothing of either is left in clear.
    const QString kept = storedPassword(QStringLiteral("kept"));
    QVERIFY(KXSecretBox::isSealed(kept));
    QCOMPARE(storedPassword(QStringLiteral("dropped")), QString());
    // The second load starts from the sealed value and must open it to the same text, so sealing
    // on read loses nothing.
    QCOMPARE(m_service->LoadLoginInfo({}).value(QStringLiteral("kept")).getPassword(), QStringLiteral("plain-old-1"));
}

void tst_DefaultPersistenceService::loginWithoutAccountIsNotKept()
{
    // Only the login model is set. Without an id there is no account to keep the login under.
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
    QVERIFY(!m_service->isSessionLoadSuccessful()); // first run of this user

    // Gives m1 to m5 the times 1001 to 1005. The message of s2 is later than all of them, so it
    // would show up in the limited loads if sessions were mixed.
    for (int i = 1; i <= 5; ++i)
        m_service->SaveMessage(message(QStringLiteral("m%1").arg(i), QStringLiteral("s1"), 1000 + i));
    m_service->SaveMessage(message(QStringLiteral("other"), QStringLiteral("s2"), 5000));
    QVERIFY(QFile::exists(KXAppPaths::path(QStringLiteral("localdb/41_u7_msgs.db"))));
    // Same id, session and time as the first m1: the save must replace the row, which leaves five
    // keys and the new body.
    KXMessage changed = message(QStringLiteral("m1"), QStringLiteral("s1"), 1001);
    changed.setBody(QStringLiteral("second version"));
    m_service->SaveMessage(changed);

    const QMap<QString, KXMessage> all = m_service->LoadMessage(QStringLiteral("s1"), 0);
    QCOMPARE(all.keys(), (QStringList{"m1", "m2", "m3", "m4", "m5"}));
    QCOMPARE(all.value(QStringLiteral("m1")).getBody(), QStringLiteral("second version"));
    // A limit of 2 keeps the newest messages, those at 1004 and 1005; the limit 0 used above
    // returns the whole session.
    QCOMPARE(m_service->LoadMessage(QStringLiteral("s1"), 2).keys(), (QStringList{"m4", "m5"}));

    m_service->removeMessage(QStringLiteral("m5"));
    // With m5 gone the newest message is m4, so a limit of 1 moves on to it.
    QCOMPARE(m_service->LoadMessage(QStringLiteral("s1"), 1).keys(), QStringList{"m4"});
    m_service->clearMessages(QStringLiteral("s1"));
    QVERIFY(m_service->LoadMessage(QStringLiteral("s1"), 0).isEmpty());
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
    // Both sessions get a message, so that deleting a session and clearing one can be told apart.
    m_service->SaveMessage(message(QStringLiteral("g1"), QStringLiteral("gone"), 1));
    m_service->SaveMessage(message(QStringLiteral("k1"), QStringLiteral("kept"), 1));

    m_service->DeleteSession(gone);
    QCOMPARE(m_service->LoadSession().keys(), QStringList{QStringLiteral("kept")});
    // Deleting a session takes its messages along, while clearing messages, below, leaves the
    // session in the list.
    QVERIFY(m_service->LoadMessage(QStringLiteral("gone"), 0).isEmpty());

    m_service->clearMessages(QStringLiteral("kept"));
    QCOMPARE(m_service->LoadSession().keys(), QStringList{QStringLiteral("kept")});

    // The counterpart of the first check in messages(): the user's store exists now, so a newly
    // made service reports that sessions were loaded.
    DefaultPersistenceService reopened(KXPlatform::instance()->getContextService(), *m_box);
    QVERIFY(reopened.isSessionLoadSuccessful());
}

QTEST_GUILESS_MAIN(tst_DefaultPersistenceService)
#include "tst_DefaultPersistenceService.moc"
