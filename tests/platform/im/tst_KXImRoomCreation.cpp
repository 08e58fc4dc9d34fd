#include "tests/platform/im/KXImRoomTestRig.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QtTest>

#include <memory>

// Rooms the IM account makes or fills for the client, against a real
// server: a one-to-one room made at the first line written into it, and
// member changes for a room the client has not entered. alice is the
// platform's account, bob a scripted peer.
class tst_KXImRoomCreation : public QObject, private KXImRoomTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pairRoomBothWays_data();
    void pairRoomBothWays();
    void memberChangeRefusedAtTheDoorIsAnswered();
    void memberChangesAskedTogetherAreEachAnswered();

private:
    // alice writes a line into the room; once the room took it, bob (who
    // enters unless he is inside) has it, writes back, and alice's client
    // stores his line as his.
    void exchange(const QString &room, const QString &line, const QString &answer);
    bool bobInside(const QString &room) const;
};

void tst_KXImRoomCreation::initTestCase()
{
    startServer();
    if (QTest::currentTestFailed())
        return;
    restartClient();
}

void tst_KXImRoomCreation::cleanupTestCase()
{
    stopServer();
}

bool tst_KXImRoomCreation::bobInside(const QString &room) const
{
    return m_bob->count([&room](const QJsonObject &s) {
               return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/bob"
                   && s.value("type").toString() != "unavailable" && s.value("xml").toString().contains("110");
           })
           > m_bob->count([&room](const QJsonObject &s) {
                 return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/bob"
                     && s.value("type").toString() == "unavailable";
             });
}

void tst_KXImRoomCreation::exchange(const QString &room, const QString &line, const QString &answer)
{
    KXMessage outgoing;
    outgoing.setID(line);
    outgoing.setBody(QStringLiteral("你好，") + line);
    m_im->SendIMMessage(room, outgoing);
    QTRY_VERIFY_WITH_TIMEOUT(stored(room, line) && stored(room, line)->getSendStatus() == KXMessage::Sent, 15000);

    if (!bobInside(room)) {
        m_bob->send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(room));
        QTRY_VERIFY(m_bob->count([&room](const QJsonObject &s) {
            return s.value("name").toString() == "presence" && s.value("from").toString().startsWith(room)
                && (s.value("type").toString() == "error" || s.value("xml").toString().contains("110"));
        }) > 0);
        // A members-only room that was not told of bob turns him away.
        QCOMPARE(m_bob->count([&room](const QJsonObject &s) {
            return s.value("from").toString().startsWith(room) && s.value("type").toString() == "error";
        }), 0);
    }
    // From the room's history when he entered after it, live otherwise.
    QTRY_VERIFY(m_bob->count([&room, &line](const QJsonObject &s) {
        return s.value("type").toString() == "groupchat" && s.value("from").toString() == room + "/alice"
            && s.value("body").toString().contains(line);
    }) == 1);

    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                    .arg(room, answer, body(answer, QStringLiteral("收到"))));
    QTRY_VERIFY_WITH_TIMEOUT(stored(room, answer), 15000);
    QCOMPARE(stored(room, answer)->getSenderId(), QStringLiteral("bob"));
    QCOMPARE(stored(room, answer)->getBody(), QStringLiteral("收到"));
}

// The client holds the one-to-one session as the business layer fills it
// in: both parties its members and its administrators. The room service has
// no such room, so the first line makes it, and the room takes bob as a
// member; after a restart of the client (nothing entered, nothing cached)
// the room goes on both ways. The first line may come after a restart too.
void tst_KXImRoomCreation::pairRoomBothWays_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("restartFirst");

    QTest::newRow("first line in this run") << "organ_0_12_7_201_100@muc.kx.test" << false;
    QTest::newRow("first line after a restart") << "organ_0_12_7_202_100@muc.kx.test" << true;
}

void tst_KXImRoomCreation::pairRoomBothWays()
{
    QFETCH(QString, room);
    QFETCH(bool, restartFirst);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    KXSession pair;
    pair.setID(room);
    pair.setType(KXSessionRoom);
    pair.setName(QStringLiteral("bob"));
    pair.addAdmin(QStringLiteral("alice"));
    pair.addAdmin(QStringLiteral("bob"));
    context()->OnAddSession(pair);
    if (restartFirst) {
        restartClient();
        if (QTest::currentTestFailed())
            return;
    }
    const QString tag = QString::number(restartFirst);
    exchange(room, QStringLiteral("pair-%1-1").arg(tag), QStringLiteral("pair-%1-2").arg(tag));
    if (QTest::currentTestFailed())
        return;

    restartClient();
    if (QTest::currentTestFailed())
        return;
    exchange(room, QStringLiteral("pair-%1-3").arg(tag), QStringLiteral("pair-%1-4").arg(tag));
}

// bob's members-only room does not list alice, though her client lists her:
// a member change waits for her client to enter, which the room refuses.
// The change is answered as refused at once, not left to run out as if the
// room had said nothing.
void tst_KXImRoomCreation::memberChangeRefusedAtTheDoorIsAnswered()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString closed = QStringLiteral("closed-door@muc.kx.test");
    makeBobsRoom(closed, {});
    if (QTest::currentTestFailed())
        return;
    listRoom(closed, {QStringLiteral("alice"), QStringLiteral("bob")});
    // A wait the answer cannot outlast by chance.
    KXImAccountServiceImpl::setMemberWaitSecs(30);
    QStringList refused = nameIn(closed, {QStringLiteral("carol")});
    KXImAccountServiceImpl::setMemberWaitSecs(2);
    refused.sort();
    QCOMPARE(refused, (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));
    QTRY_COMPARE(context()->GetSession(closed)->getState(), KXSessionIdle);
}

// Two member changes for a room the client has not entered (after a
// restart it holds none), asked before the room answered: each gets the
// room's answer.
void tst_KXImRoomCreation::memberChangesAskedTogetherAreEachAnswered()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString room = QStringLiteral("asked-twice@muc.kx.test");
    makeAdministeredRoom(room, true);
    if (QTest::currentTestFailed())
        return;
    listRoom(room, {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});
    restartClient();
    if (QTest::currentTestFailed())
        return;

    struct Answer
    {
        int count = 0;
        bool answered = false;
        QStringList refused;
    };
    // Waits no busy machine outlasts: only the room's answer counts here.
    KXImAccountServiceImpl::setMemberWaitSecs(15);
    auto first = std::make_shared<Answer>();
    auto second = std::make_shared<Answer>();
    for (const auto &answer : {first, second}) {
        m_im->ModifyMembers(room, IImAccountService::MemberAnswer([answer](bool answered, const QStringList &refused) {
            ++answer->count;
            answer->answered = answered;
            answer->refused = refused;
        }));
    }
    QTRY_VERIFY_WITH_TIMEOUT(first->count == 1 && second->count == 1, 20000);
    KXImAccountServiceImpl::setMemberWaitSecs(2);
    QVERIFY(first->answered);
    QVERIFY(second->answered);
    QCOMPARE(first->refused, QStringList());
    QCOMPARE(second->refused, QStringList());
    QVERIFY(bobSees(room, QStringLiteral("member"), QStringLiteral("carol@kx.test")));
}

QTEST_GUILESS_MAIN(tst_KXImRoomCreation)
#include "tst_KXImRoomCreation.moc"
