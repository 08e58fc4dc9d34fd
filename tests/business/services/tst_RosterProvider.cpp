/*
 * Checks how RosterProvider finds a KXUser by text ID or by number, and how it writes a chat
 * member's data into the context's user. initTestCase() sets up the platform with a stub process
 * and in-memory persistence and signs in user 100; the other tests need that to have run. They all
 * work on the same context and nothing is removed between them, so each test that puts a user
 * there takes IDs of its own. No server answers here, which makes a failed lookup part of what is
 * tested.
 */
#include "business/services/RosterProvider.h"

#include "business/api/ChatMemberInfo.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Asks the platform anew each time; usable once initTestCase() has called KXPlatform::init().
IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Puts a user into the context and returns the context's own pointer, which
// incompleteUserIsAskedFor() compares with the provider's. The nick is made from the ID, "300"
// giving "nick300". An empty abbr makes the user incomplete in the provider's eyes.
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

} // namespace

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

private:
    QTemporaryDir m_dir;
};

void tst_RosterProvider::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    context()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
}

void tst_RosterProvider::invalidArguments()
{
    // ignoreMessage() has to come before the call that warns, and Qt fails the test if the warning
    // does not come. Each pair here thus checks the warning as well as the null result.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user buid：")));
    QVERIFY(!RosterProvider::instance()->getUser(QString(), QString(), false));
    // 0 and -1 are the numbers just below the first valid one, and both number lookups turn them
    // away before any search.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user id： 0")));
    QVERIFY(!RosterProvider::instance()->getUserAsync(0, QString(), false));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid user id： -1")));
    QVERIFY(!RosterProvider::instance()->getUserByDbId(-1, QString(), false));
}

void tst_RosterProvider::completeUserFromContext()
{
    // With an abbreviation the user is complete, so the context alone can answer.
    addUser(QStringLiteral("300"), 40, QStringLiteral("东方"));
    KXUser *user = RosterProvider::instance()->getUser(QStringLiteral("300"), QStringLiteral("s1"), false);
    QVERIFY(user);
    QCOMPARE(user->getAvatarUrl(), avatarUrl(40));
    QCOMPARE(user->getAvatar(), KXBusiUtils::getAvatarName(0, 40));
    // Looking up the user also starts a task for the avatar, filed under its URL. The second
    // argument of getUser(), "s1", comes back as the task's m_msgId.
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(avatarUrl(40));
    QVERIFY(task);
    QCOMPARE(task->fileInfo.m_msgId, QStringLiteral("s1"));
}

void tst_RosterProvider::subUserByBuid()
{
    addUser(QStringLiteral("123"), 41, QStringLiteral("西方"));
    // Only 123 is in the context. The provider falls back on the part before the letter and
    // returns a user that keeps the full ID 123a7 but has the nick of 123.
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
    // Compares pointers: the very object in the context is expected, not a copy.
    QCOMPARE(RosterProvider::instance()->getUser(QStringLiteral("301"), QString(), false), stored);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败： 404")));
    // 404 was never added, so there is nothing to fall back on: a warning with the ID, and null.
    QVERIFY(!RosterProvider::instance()->getUser(QStringLiteral("404"), QString(), false));
}

void tst_RosterProvider::byDatabaseId()
{
    addUser(QStringLiteral("302"), 43, QStringLiteral("南方"));
    KXUser *user = RosterProvider::instance()->getUserByDbId(43, QString(), false);
    QVERIFY(user);
    QCOMPARE(user->getID(), QStringLiteral("302"));
    // A number already known is answered at once, with the same object as the blocking call.
    QCOMPARE(RosterProvider::instance()->getUserAsync(43, QString(), false), user);
    // An unknown number gives null straight away instead of waiting for a lookup.
    QVERIFY(!RosterProvider::instance()->getUserAsync(4040, QString(), false));
    // Work started in the global pool must end before the test does; the wait gives up after 5000
    // ms and fails.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
}

// mode 0 means the user belongs to an enterprise, and an isMain other than 0 makes him a boss. The
// second row turns both round.
void tst_RosterProvider::updateFromRoomMember_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("isMain");
    QTest::newRow("enterprise staff") << 0 << 0;
    QTest::newRow("not an enterprise, boss") << 1 << 1;
}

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
    // In the first row 310 is not in the context yet, so this has to add him. In the second he is
    // there already, and the same call must overwrite what the first row left, such as the
    // enterprise flag going from true to false.
    RosterProvider::instance()->updateUser(member);
    KXUser *user = context()->GetUser(QStringLiteral("310"));
    QVERIFY(user);
    // The one nickName fills both nick and name, and the number organId 77 becomes the text "77".
    QCOMPARE(user->getNick(), QStringLiteral("老王"));
    QCOMPARE(user->getName(), QStringLiteral("老王"));
    QCOMPARE(user->getPhone(), QStringLiteral("13900000000"));
    QCOMPARE(user->getOrgId(), QStringLiteral("77"));
    QCOMPARE(user->getExtID(), 50);
    QCOMPARE(user->BelongingtoEnterprise(), mode == 0);
    QCOMPARE(user->getIsBoss(), isMain != 0);
    QCOMPARE(user->getStrictSelect(), 1);
}

// Runs without a GUI application object, so no test here may create a widget.
QTEST_GUILESS_MAIN(tst_RosterProvider)
#include "tst_RosterProvider.moc"
