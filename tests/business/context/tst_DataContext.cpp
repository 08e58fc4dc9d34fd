/*
 * Checks the login data that DataContext keeps in static, process-wide state: the access token,
 * the own user, the groups, the quick replies and the organisation type. DataContext is not reset
 * between tests, so each test starts from what the earlier ones stored, and the order of the slots
 * matters. The last test reads the user and the token on pool threads while the main thread
 * replaces them.
 */
#include "business/context/DataContext.h"

#include "platform/services/KXConfiger.h"

#include <QAtomicInt>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

namespace {

UserInfo userWithBuId(const QString &buId)
{
    UserInfo user;
    user.id = 12;
    user.buID = buId;
    return user;
}

QuickReply reply(int id)
{
    QuickReply quickReply;
    quickReply.id = id;
    return quickReply;
}

} // namespace

class tst_DataContext : public QObject
{
    Q_OBJECT
private slots:
    void emptyBeforeLogin();
    void singleGroupSuffix_data();
    void singleGroupSuffix();
    void groupLookups();
    void quickRepliesResetTheirCounts();
    void organTypeServiceProvider();
    void tokenAndOwnUserAcrossThreads();
};

// Has to stay the first slot: later tests store a user with id 12 and then a token, and nothing
// clears them again.
void tst_DataContext::emptyBeforeLogin()
{
    QVERIFY(DataContext::getAccessToken().isEmpty());
    QCOMPARE(DataContext::getMyself().id, 0);
    QCOMPARE(DataContext::getMyself().organID, 0);
}

void tst_DataContext::singleGroupSuffix_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("buId");
    QTest::addColumn<QString>("stored");

    QTest::newRow("suffix added") << "7" << "12" << "12a7";
    QTest::newRow("already suffixed") << "7" << "12a7" << "12a7";
    // Group 7 turns 12 into 12a7, yet ab12 is expected to stay as it is although it does not end
    // in a7.
    QTest::newRow("an a for another reason") << "7" << "ab12" << "ab12";
    QTest::newRow("no single group") << "" << "12" << "12";
}

void tst_DataContext::singleGroupSuffix()
{
    QFETCH(QString, group);
    QFETCH(QString, buId);
    QFETCH(QString, stored);
    KXConfiger::instance()->setSingleGroup(group);
    const UserInfo given = userWithBuId(buId);
    DataContext::setMyself(given);
    QCOMPARE(DataContext::getMyself().buID, stored);
    QCOMPARE(given.buID, buId);
    // The configurer is shared by the whole process, so the group must not stay set for the later
    // test that stores users.
    KXConfiger::instance()->setSingleGroup(QString());
}

void tst_DataContext::groupLookups()
{
    QCOMPARE(DataContext::getGroupName(99), QString());
    QCOMPARE(DataContext::getGroupDefault(99), 0);
    QVERIFY(!DataContext::getGroups().contains(99));

    // getGroup files a default group under an unknown id, while the lookups above leave the map
    // alone. It has to come after them, since 99 is in the map from here on.
    QCOMPARE(DataContext::getGroup(99).id, 0);
    QVERIFY(DataContext::getGroups().contains(99));

    OrganGroups group;
    group.id = 3;
    group.groupName = QStringLiteral("供应商");
    group.defaulted = 1;
    DataContext::setGroup(group);
    QCOMPARE(DataContext::getGroupName(3), QStringLiteral("供应商"));
    QCOMPARE(DataContext::getGroupDefault(3), 1);

    // Replaces the whole map, so 3 and 99 are gone.
    DataContext::setGroups({{5, OrganGroups()}});
    QCOMPARE(DataContext::getGroups().keys(), QList<int>{5});
}

void tst_DataContext::quickRepliesResetTheirCounts()
{
    DataContext::setQuickReplyList({reply(5)});
    DataContext::getQuickReplyFrequency()[5].count = 4;

    // The list keeps the repeated 5 and has three entries, while the counts hold one entry per id,
    // 5 and 7.
    DataContext::setQuickReplyList({reply(5), reply(7), reply(5)});
    QCOMPARE(DataContext::getQuickReplyList().size(), 3);
    const QMap<int, QuickReplyFrequency> counts = DataContext::getQuickReplyFrequency();
    QCOMPARE(counts.keys(), (QList<int>{5, 7}));
    QCOMPARE(counts.value(5).count, 0);
    QCOMPARE(counts.value(7).id, 7);
}

void tst_DataContext::organTypeServiceProvider()
{
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_FIRST);
    QVERIFY(!DataContext::isServiceProvider());
    DataContext::setOrganType(TRV_ORGANIZE_SCOPE_SERVICE_PROVIDER);
    QVERIFY(DataContext::isServiceProvider());
}

void tst_DataContext::tokenAndOwnUserAcrossThreads()
{
    // Pool threads read while this thread writes, as requests do during a
    // token refresh; every read is a whole value written by one write.
    constexpr int kWrites = 2000;
    // Ties the fields of one user together so that a reader can recognise a mix: write 7 gives id
    // 7, organID 14 and name "7", so id 8 beside organID 14 counts as torn.
    auto write = [](int i) {
        UserInfo user;
        user.id = i;
        user.organID = i * 2;
        user.staffName = QString::number(i);
        DataContext::setMyself(user);
        DataContext::setAccessToken(QStringLiteral("token-%1").arg(i));
    };
    // Needed before the readers start: the user left by the earlier tests does not fit the
    // pattern, and the token has no prefix yet.
    write(0);
    QAtomicInt stop;
    QAtomicInt torn;
    auto read = [&stop, &torn] {
        while (!stop.loadAcquire()) {
            const UserInfo myself = DataContext::getMyself();
            // A write may fall between the two reads, so the token's number is not compared with
            // the user's id.
            const QString token = DataContext::getAccessToken();
            if (myself.organID != myself.id * 2 || myself.staffName != QString::number(myself.id))
                torn.ref();
            if (!token.startsWith(QLatin1String("token-")))
                torn.ref();
        }
    };
    QList<QFuture<void>> readers;
    for (int i = 0; i < 4; ++i)
        readers << QtConcurrent::run(QThreadPool::globalInstance(), read);
    for (int i = 1; i <= kWrites; ++i) {
        write(i);
        // Changes one field and leaves the tied ones alone. Each write stores a fresh user, so the
        // final status of 1 comes from the update after the last write.
        DataContext::updateMyself([](UserInfo &myself) { myself.workStatus = 1; });
    }
    stop.storeRelease(1);
    // The readers hold references to stop and torn, so they must end before a failing check can
    // leave this function.
    for (QFuture<void> &reader : readers)
        reader.waitForFinished();

    QCOMPARE(torn.loadAcquire(), 0);
    QCOMPARE(DataContext::getMyself().workStatus, 1);
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("token-%1").arg(kWrites));
}

QTEST_GUILESS_MAIN(tst_DataContext)
#include "tst_DataContext.moc"
