/*
 * Checks how RosterProvider finds users, from the platform's context when it holds a complete one
 * and otherwise from the user query, which a fake API server answers. The tests look at three
 * things together: what the call returns, which requests reached the fake, and what the context
 * holds afterwards. The platform, its context and the fake are set up once and shared, so a test
 * sees users and routes left by the ones before it. Lookups run on the window thread, here the
 * test's own, or on another thread, where results come back as copies and filing waits for this
 * thread's event loop.
 */
#include "business/conversation/RosterProvider.h"

#include "business/api/records/ChatMemberInfo.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Files a user under organisation 9 and returns the pointer OnAddUser gives, which tests compare
// with the provider's result to see that it is the same object. An empty abbr makes the user
// incomplete, so a lookup goes to the server; a filled one lets the context answer alone.
KXUser *addUser(const QString &id, int dbId, const QString &abbr)
{
    KXUser user;
    user.setID(id);
    user.setExtID(dbId);
    user.setNick(QStringLiteral("nick") + id);
    user.setOrgId(QStringLiteral("9"));
    user.setOrgsName(abbr);
    return context()->OnAddUser(user);
}

QString avatarUrl(int dbId)
{
    return QStringLiteral("logo/user/%1_logo@100h_100w.png").arg(dbId);
}

// The one route of the user query, whether asked by text id or by number; the request counts below
// are taken on it.
const QString kUserPath = QStringLiteral("/trv2/oum114");

// A reply of the user query with a user of the given ids.
QString userReply(const QString &buId, int userId, const QString &retCode = QStringLiteral("200"))
{
    return KXApiTestTools::reply(retCode, KXApiTestTools::userRecord(buId, userId));
}

} // namespace

// QtTest runs the slots in the order they are declared, against one context that is not emptied in
// between. A new test therefore needs user ids of its own, or a user filed earlier could answer in
// place of the server.
class tst_RosterProvider : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void invalidArguments();
    void completeUserFromContext();
    void subUserByBuid();
    void incompleteUserIsAskedFor();
    void byDatabaseId();
    void updateFromRoomMember_data();
    void updateFromRoomMember();
    void fromServer_data();
    void fromServer();
    void failedReplyLeavesContext();
    void resolveUsersWaitsNotForServer();
    void userUpdatesWhileReading();
    void copyFormsOffTheWindowThread_data();
    void copyFormsOffTheWindowThread();
    void pointerFormsRefusedOffTheWindowThread();

private:
    QTemporaryDir m_dir;
    // A route stays until it is set again, also across reset(), which only starts the record of
    // requests afresh. Tests that count requests call reset() first.
    KXJsonApiFake m_fake;
};

void tst_RosterProvider::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    // The context is reached through the platform, so this has to come before the first use of
    // context() below.
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    context()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The address is taken from the running fake, so start() must have succeeded before this line.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // A static setting: it holds for the requests of the whole run, not just for this function.
    ApiServiceBase::RetryInterval = 0;
    // Until a test gives its own reply, the server knows no user.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

void tst_RosterProvider::invalidArguments()
{
    // ignoreMessage also makes the test fail if the warning does not come, so each refused
    // argument must be reported as well as answered with null. The colon in these patterns is the
    // full-width one and has to match the provider's text exactly.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user buid：")));
    QVERIFY(!RosterProvider::instance()->getUser(QString(), QString(), false));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user id： 0")));
    QVERIFY(!RosterProvider::instance()->getUserAsync(0, QString(), false));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user id： -1")));
    QVERIFY(!RosterProvider::instance()->getUserByDbId(-1, QString(), false));
}

void tst_RosterProvider::completeUserFromContext()
{
    addUser(QStringLiteral("300"), 40, QStringLiteral("东方"));
    KXUser *user = RosterProvider::instance()->getUser(QStringLiteral("300"), QStringLiteral("s1"), false);
    QVERIFY(user);
    // addUser set no avatar address; the provider derives it from the database id 40 during the
    // lookup.
    QCOMPARE(user->getAvatarUrl(), avatarUrl(40));
    QCOMPARE(user->getAvatar(), KXBusiUtils::getAvatarName(0, 40));
    // The lookup also leaves a task for the picture, found under the avatar's address, and the
    // second argument of getUser travels with it as m_msgId.
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(avatarUrl(40));
    QVERIFY(task);
    QCOMPARE(task->fileInfo.m_msgId, QStringLiteral("s1"));
}

// Only 123 is filed. Asking for 123a7 finds that user by the part before the letter and returns
// one that carries the full id but the nick of 123.
void tst_RosterProvider::subUserByBuid()
{
    addUser(QStringLiteral("123"), 41, QStringLiteral("西方"));
    KXUser *sub = RosterProvider::instance()->getUser(QStringLiteral("123a7"), QString(), false);
    QVERIFY(sub);
    QCOMPARE(sub->getID(), QStringLiteral("123a7"));
    QCOMPARE(sub->getNick(), QStringLiteral("nick123"));
}

void tst_RosterProvider::incompleteUserIsAskedFor()
{
    // No abbreviation: incomplete, so the server is asked; without an answer
    // the context's user is what there is.
    KXUser *stored = addUser(QStringLiteral("301"), 42, QString());
    // Clears the requests recorded so far, so that the count below is that of this lookup alone.
    QVERIFY(m_fake.reset());
    QCOMPARE(RosterProvider::instance()->getUser(QStringLiteral("301"), QString(), false), stored);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kUserPath).size(), 1);
    // The number in this warning is the user id asked for, not the reply's code, which happens to
    // be the same here. Nothing in the context and nothing from the server gives null.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败： 404")));
    QVERIFY(!RosterProvider::instance()->getUser(QStringLiteral("404"), QString(), false));
}

void tst_RosterProvider::byDatabaseId()
{
    addUser(QStringLiteral("302"), 43, QStringLiteral("南方"));
    KXUser *user = RosterProvider::instance()->getUserByDbId(43, QString(), false);
    QVERIFY(user);
    QCOMPARE(user->getID(), QStringLiteral("302"));
    // For a user the context already holds, the asynchronous form returns the same pointer at
    // once.
    QCOMPARE(RosterProvider::instance()->getUserAsync(43, QString(), false), user);
    // An unknown number gives null straight away while the question is put to the server on the
    // pool.
    QVERIFY(!RosterProvider::instance()->getUserAsync(4040, QString(), false));
    // Lets the pool finish, so that the request for 4040 is not counted in a later test.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
}

// Mode 0 stands for an enterprise and a non-zero isMain for the boss, so the two rows cover both
// values of both flags.
void tst_RosterProvider::updateFromRoomMember_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("isMain");
    QTest::newRow("enterprise staff") << 0 << 0;
    QTest::newRow("not an enterprise, boss") << 1 << 1;
}

// Both rows write user 310, so the second finds the user of the first already filed. It thereby
// checks that an update replaces old values: the enterprise flag goes from true to false and the
// boss flag from false to true.
void tst_RosterProvider::updateFromRoomMember()
{
    QFETCH(int, mode);
    QFETCH(int, isMain);
    ChatMemberInfo member;
    member.buId = QStringLiteral("310");
    member.bindPhone = QStringLiteral("13900000000");
    member.nickName = QStringLiteral("老王");
    member.organId = 77;
    member.organAbbr = QStringLiteral("北方");
    member.userId = 50;
    member.mode = mode;
    member.isMain = isMain;
    member.strictSelection = 1;
    RosterProvider::instance()->updateUser(member);
    // Called on this thread, updateUser has filed the member by the time it returns, so no event
    // loop is needed before reading.
    KXUser *user = context()->GetUser(QStringLiteral("310"));
    QVERIFY(user);
    QCOMPARE(user->getNick(), QStringLiteral("老王"));
    // The member's single nickName fills both the nick and the name.
    QCOMPARE(user->getName(), QStringLiteral("老王"));
    QCOMPARE(user->getPhone(), QStringLiteral("13900000000"));
    QCOMPARE(user->getOrgId(), QStringLiteral("77"));
    QCOMPARE(user->getExtID(), 50);
    QCOMPARE(user->BelongingtoEnterprise(), mode == 0);
    QCOMPARE(user->getIsBoss(), isMain != 0);
    QCOMPARE(user->getStrictSelect(), 1);
}

void tst_RosterProvider::fromServer_data()
{
    QTest::addColumn<QString>("buid"); // empty: asked by database id
    QTest::addColumn<int>("dbId");
    QTest::addColumn<QString>("sentKey");
    QTest::addColumn<QVariant>("sentValue");
    QTest::addColumn<QString>("filedId");
    QTest::newRow("by text id") << QStringLiteral("700") << 0 << QStringLiteral("buId") << QVariant(QStringLiteral("700"))
                                << QStringLiteral("700");
    // The server knows only main users, so 701a3 is asked for as 701 and filed as 701.
    QTest::newRow("sub-user by text id") << QStringLiteral("701a3") << 0 << QStringLiteral("buId")
                                         << QVariant(QStringLiteral("701")) << QStringLiteral("701");
    QTest::newRow("by number") << QString() << 702 << QStringLiteral("queryUserId") << QVariant(702)
                               << QStringLiteral("u702");
}

// The reply is filed with the id that was asked for, whatever the server
// names, and the user's session receives the details.
void tst_RosterProvider::fromServer()
{
    QFETCH(QString, buid);
    QFETCH(int, dbId);
    QFETCH(QString, sentKey);
    QFETCH(QVariant, sentValue);
    QFETCH(QString, filedId);
    // The reply names other ids on purpose. For the text rows dbId is 0, so it says u0 and 9999;
    // for the last row it says u702 and 9999.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, userReply(QStringLiteral("u") + QString::number(dbId), 9999)));
    QVERIFY(m_fake.reset());

    KXUser *user = buid.isEmpty() ? RosterProvider::instance()->getUserByDbId(dbId, QString(), false)
                                  : RosterProvider::instance()->getUser(buid, QString(), false);

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kUserPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(sentKey), sentValue);
    QVERIFY(user);
    // The caller gets the id it asked with, so 701a3 comes back as 701a3 although the context
    // files 701. Asked by number, the text id can only come from the reply: u702.
    QCOMPARE(user->getID(), buid.isEmpty() ? filedId : buid);
    KXUser *filed = context()->GetUser(filedId);
    QVERIFY(filed);
    // The id asked for wins and the other is taken from the reply: 702 stays 702 despite the 9999
    // in the record, while 700 and 701 accept 9999 as their database id.
    QCOMPARE(filed->getExtID(), buid.isEmpty() ? dbId : 9999);
    QCOMPARE(filed->getNick(), QStringLiteral("小李"));
    QCOMPARE(filed->getOrgsName(), QStringLiteral("顺达"));
    QCOMPARE(filed->getOrgId(), QStringLiteral("88"));
    QVERIFY(filed->getIsBoss());
    QVERIFY(filed->BelongingtoEnterprise());
    QCOMPARE(filed->getAvatarUrl(), avatarUrl(filed->getExtID()));
}

void tst_RosterProvider::failedReplyLeavesContext()
{
    // A user comes with the failure: it must not be filed.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, userReply(QStringLiteral("710"), 710, QStringLiteral("500"))));
    // Has no abbreviation, so it is incomplete and the lookup by number below goes to the server.
    KXUser *stored = addUser(QStringLiteral("711"), 711, QString());
    // Taken after 711 is added, so any growth seen later would come from a failed reply.
    const int users = context()->getUsers().size();
    QVERIFY(m_fake.reset());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败： 710")));
    QVERIFY(!RosterProvider::instance()->getUser(QStringLiteral("710"), QString(), false));
    // A failed query falls back on the incomplete user, and hands out the context's own object.
    QCOMPARE(RosterProvider::instance()->getUserByDbId(711, QString(), true), stored);
    QVERIFY(!RosterProvider::instance()->getUserAsync(712, QString(), false));
    // The request for 712 runs on the pool; without this wait the count below could miss it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));

    // One request each for 710, 711 and 712: a reply with code 500 is not asked for again.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kUserPath).size(), 3);
    QCOMPARE(context()->getUsers().size(), users);
    QVERIFY(!context()->GetUser(QStringLiteral("710")));
    QCOMPARE(stored->getOrgsName(), QString());
    QCOMPARE(stored->getNick(), QStringLiteral("nick711"));
}

// The users the context lacks are fetched on the pool: the call returns at
// once, the loop turns while the server waits, and the users are filed (and
// done runs) on this thread. Complete users need no request.
void tst_RosterProvider::resolveUsersWaitsNotForServer()
{
    addUser(QStringLiteral("720"), 720, QStringLiteral("东方"));
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Hang, userReply(QStringLiteral("721"), 721), 2));
    QVERIFY(m_fake.reset());
    bool ticked = false;
    // Fires only when this thread's event loop turns, which proves below that the loop was not
    // blocked.
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    // Null until done has run, then the thread it ran on. It is shared with the callback, so it
    // stays valid for as long as either side needs it.
    auto thread = std::make_shared<QThread *>(nullptr);
    RosterProvider::instance()->resolveUsers({QStringLiteral("720"), QStringLiteral("721")}, {},
                                             [thread] { *thread = QThread::currentThread(); });
    QVERIFY(!*thread);
    QTRY_VERIFY(ticked);
    QVERIFY(!context()->GetUser(QStringLiteral("721"))); // the server still waits
    QTRY_VERIFY_WITH_TIMEOUT(*thread, 15000);
    QCOMPARE(*thread, QThread::currentThread());
    QCOMPARE(context()->GetUser(QStringLiteral("721"))->getNick(), QStringLiteral("小李"));
    // Two ids were given but only 721 was missing, hence one request.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kUserPath).size(), 1);

    bool known = false;
    // With nobody to fetch, done runs before resolveUsers returns. That is why known can be
    // captured by reference and checked without turning the loop.
    RosterProvider::instance()->resolveUsers({QStringLiteral("720")}, {720}, [&known] { known = true; });
    QVERIFY(known);
    // Puts back the reply of initTestCase, so that later tests do not get user 721 for an unknown
    // id.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

// Room members filed from pool tasks while this thread reads the user's
// nick, as the lists do: the user is only written here (for the sanitizer
// build).
void tst_RosterProvider::userUpdatesWhileReading()
{
    addUser(QStringLiteral("730"), 730, QStringLiteral("西方"));
    for (int round = 0; round < 20; ++round) {
        ChatMemberInfo member;
        member.buId = QStringLiteral("730");
        member.userId = 730;
        member.organId = 9;
        member.organAbbr = QStringLiteral("西方");
        // Each round uses a new nick, nick0 to nick19, and the user starts as nick730, so the wait
        // below cannot end on an old value.
        member.nickName = QStringLiteral("nick%1").arg(round);
        QThreadPool::globalInstance()->start([member] { RosterProvider::instance()->updateUser(member); });
        QDeadlineTimer deadline(10000);
        // The pool task's update is written on this thread, so events must be processed for it to
        // arrive. The deadline ends a round whose update never comes.
        while (context()->GetUser(QStringLiteral("730"))->getNick() != member.nickName && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Tells whether the loop ended with the new nick or by the deadline.
        QCOMPARE(context()->GetUser(QStringLiteral("730"))->getNick(), member.nickName);
    }
}

void tst_RosterProvider::copyFormsOffTheWindowThread_data()
{
    QTest::addColumn<QString>("buid"); // empty: asked by database id
    QTest::addColumn<int>("dbId");
    QTest::addColumn<QString>("filedId");
    QTest::newRow("by text id") << QStringLiteral("740") << 0 << QStringLiteral("740");
    QTest::newRow("sub-user by text id") << QStringLiteral("741a3") << 0 << QStringLiteral("741");
    QTest::newRow("by number") << QString() << 742 << QStringLiteral("u742");
}

// A pool task asks for a user: it gets the server's user as a copy at once,
// and the user is filed on this thread.
void tst_RosterProvider::copyFormsOffTheWindowThread()
{
    QFETCH(QString, buid);
    QFETCH(int, dbId);
    QFETCH(QString, filedId);
    // As in fromServer, the reply names u0 for the text rows and u742 for the last one, so the ids
    // checked below show which side they came from.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, userReply(QStringLiteral("u") + QString::number(dbId), 9999)));
    QVERIFY(m_fake.reset());

    std::optional<KXUser> got;
    std::unique_ptr<QThread> pool(QThread::create([&] {
        got = buid.isEmpty() ? RosterProvider::instance()->getUserCopyByDbId(dbId, QString(), false)
                             : RosterProvider::instance()->getUserCopy(buid, QString(), false);
    }));
    pool->start();
    // wait() blocks this thread without turning its event loop. The copy forms must therefore
    // finish without any help from the window thread, or this would run into the timeout. It also
    // makes got readable here.
    QVERIFY(pool->wait(30000));
    QVERIFY(got);
    QCOMPARE(got->getID(), buid.isEmpty() ? filedId : buid);
    QCOMPARE(got->getNick(), QStringLiteral("小李"));
    // The filing is queued to this thread and happens only once its loop turns again, hence the
    // retrying check.
    QTRY_VERIFY(context()->GetUser(filedId));
    QCOMPARE(context()->GetUser(filedId)->getNick(), QStringLiteral("小李"));
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

// The pointer forms would hand a pool task the context's own object: they
// refuse, with a line each time, and ask the server nothing.
void tst_RosterProvider::pointerFormsRefusedOffTheWindowThread()
{
#ifndef QT_NO_DEBUG
    QSKIP("a debug build stops at the assertion that guards this refusal");
#endif
    // The server would know user 750, so a null result can only come from the refusal.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, userReply(QStringLiteral("750"), 750)));
    QVERIFY(m_fake.reset());
    KXLogCapture log("rosterprovider");
    // A non-null mark that is never dereferenced. Starting from null, the checks below would pass
    // even if the calls had not assigned anything.
    KXUser *byText = reinterpret_cast<KXUser *>(1);
    KXUser *byNumber = reinterpret_cast<KXUser *>(1);
    std::unique_ptr<QThread> pool(QThread::create([&] {
        byText = RosterProvider::instance()->getUser(QStringLiteral("750"), QString(), false);
        byNumber = RosterProvider::instance()->getUserByDbId(750, QString(), false);
    }));
    pool->start();
    QVERIFY(pool->wait(30000));
    QVERIFY(!byText);
    QVERIFY(!byNumber);
    // One line for each of the two calls.
    QCOMPARE(log.take().filter(QStringLiteral("refused off the window thread")).size(), 2);
    QVERIFY(KXApiTestTools::sentParams(m_fake, kUserPath).isEmpty());
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

QTEST_GUILESS_MAIN(tst_RosterProvider)
#include "tst_RosterProvider.moc"
