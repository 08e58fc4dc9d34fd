/*
 * Checks KXRosterManager in two stages that share one platform context and one event recorder. The
 * first tests feed it hand-built gloox rosters, presences and vCards through an account that never
 * connects, run the queued context calls with runDeferred(), then read the users and events that
 * result. The later ones connect alice to a local prosody server and exchange subscription stanzas
 * with scripted peers. Context users outlive a single test, so the tests use different ids or
 * clear the recorder before they count events.
 */
#include "platform/im/KXRosterManager.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccount.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXXmppClient.h"
#include "platform/im/KXXmppRoster.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QtTest>

#include <memory>
#include <vector>

#include <gloox/rosteritem.h>
#include <gloox/vcard.h>

namespace {

const QString kPassword = QStringLiteral("s3cret-pw");
// Sent as raw XML by the scripted peers, which have no roster code of their own. Without it the
// server would not treat them as interested in the roster and would not pass them subscription
// requests.
const QString kRosterRequest = QStringLiteral("<iq type='get' id='roster'><query xmlns='jabber:iq:roster'/></iq>");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The account's friend operations are for the account's own family; the
// test reaches them as a subclass would.
class KXImAccountProbe : public KXImAccount
{
public:
    // Takes the context and codec from the platform at construction, so KXPlatform::init() has to
    // run before any probe is made.
    KXImAccountProbe(QString user, QString password)
        : KXImAccount(user, password, KXPlatform::instance()->getContextService(),
                      KXPlatform::instance()->getCodecImpl())
    {
    }
    using KXImAccount::addFriend;
    using KXImAccount::processFriendReq;
    // Carries out the context calls that roster handlers have queued. An offline test that checks
    // the context before calling this sees the state from before the handler.
    void runDeferred() { getClient()->runDeferred(); }
    void fillRoster()
    {
        // The guard holds the client's lock for the whole fill() call, so the request is not mixed
        // with other work done under that lock.
        std::lock_guard<std::recursive_mutex> guard(getClient()->lock());
        getClient()->rosterManager()->fill();
    }
};

// The caller owns the returned item. A gloox::Roster holds plain pointers and frees nothing, so
// the batch test keeps its items in unique_ptrs beside the map. The empty second argument of
// setSubscription() means that no request is pending.
gloox::RosterItem *item(const char *jid, const char *name, const char *subscription, gloox::StringList groups = {})
{
    auto *entry = new gloox::RosterItem(jid, name);
    entry->setSubscription(subscription, std::string());
    entry->setGroups(groups);
    return entry;
}

// Looks for one stanza that meets all conditions together: name and type must be equal, and each
// text must occur somewhere in its XML. Texts spread over two stanzas do not count, and an empty
// list matches on name and type alone.
bool hasStanza(const KXXmppPeer &peer, const QString &name, const QString &type, const QStringList &texts)
{
    return peer.count([&](const QJsonObject &stanza) {
               if (stanza.value(QStringLiteral("name")).toString() != name
                   || stanza.value(QStringLiteral("type")).toString() != type)
                   return false;
               const QString xml = stanza.value(QStringLiteral("xml")).toString();
               for (const QString &text : texts) {
                   if (!xml.contains(text))
                       return false;
               }
               return true;
           })
        > 0;
}

} // namespace

// Lets the enum travel through a QVariant, which addColumn() and QFETCH need for the presence
// table. It has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(gloox::Presence::PresenceType)

// The roster listener: its handlers called directly on an account that is
// not connected (context calls are run by hand), then friend requests both
// ways between the platform's account alice and a scripted bob on prosody.
class tst_KXRosterManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void batchHoldsOnlyMutualFriends();
    void organisationFromGroups_data();
    void organisationFromGroups();
    void presenceOnlineOnlyWhenAvailable_data();
    void presenceOnlineOnlyWhenAvailable();
    void vcardNamesAndAvatar_data();
    void vcardNamesAndAvatar();
    void acceptedAndRemovedFriends();
    // Qt Test runs slots in the order they are declared, and this one creates alice's connected
    // account and both peers. The two tests after it reuse them, so they cannot move above it or
    // run alone.
    void friendRequestCarriesNameAndText();
    void acceptedRequestIsReturned();
    void rosterPushFromOthersIgnored();

private:
    QTemporaryDir m_appDir;
    KXProsodyServer m_server;
    KXEventRecorder m_events;
    std::unique_ptr<KXImAccountProbe> m_offline;
    // Built on the raw pointer of the account declared just above it. Members are destroyed in
    // reverse order, so each roster listener goes before its account even when cleanupTestCase()
    // has not run.
    std::unique_ptr<KXRosterManager> m_offlineRoster;
    std::unique_ptr<KXImAccountProbe> m_alice;
    std::unique_ptr<KXRosterManager> m_aliceRoster;
    std::unique_ptr<KXXmppPeer> m_bob;
    std::unique_ptr<KXXmppPeer> m_peter;

    QString eventOf(uint type) const; // the id of the first such event
};

// Returns an empty string when no such event has been recorded. Inside QTRY_VERIFY a prefix check
// on that string simply fails and is tried again until the event arrives.
QString tst_KXRosterManager::eventOf(uint type) const
{
    for (const KXEventRecorder::Event &event : m_events.events()) {
        if (event.first == type)
            return event.second.getID();
    }
    return QString();
}

// The order matters: the server's users exist before it starts, the platform is initialised before
// its context is used, and the timing is set before the first account is built. The name given to
// alice here is the one later tests expect in friend requests.
void tst_KXRosterManager::initTestCase()
{
    qRegisterMetaType<gloox::Presence::PresenceType>();
    KXTestEnv::useAppDir(m_appDir.path());
    QVERIFY(m_server.addUser(QStringLiteral("alice"), kPassword));
    QVERIFY(m_server.addUser(QStringLiteral("bob"), kPassword));
    QVERIFY(m_server.addUser(QStringLiteral("peter"), kPassword));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    // Domain and address are passed separately, so JIDs carry the test domain while the connection
    // goes to the loopback address.
    KXConfiger::instance()->setImServer(m_server.domain(), QStringLiteral("127.0.0.1"), m_server.port());
    context()->GetMySelf()->setID(QStringLiteral("alice"));
    context()->GetMySelf()->setName(QStringLiteral("Alice 王"));

    KXImTiming timing;
    timing.retryWaitMs = 300;
    timing.caFile = m_server.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    m_offline = std::make_unique<KXImAccountProbe>(QStringLiteral("alice"), kPassword);
    m_offlineRoster = std::make_unique<KXRosterManager>(m_offline.get());
}

// Listeners are released before the accounts they were built on, and the clients before the server
// stops. If a test failed early, some pointers are still null, and reset() does nothing for those.
void tst_KXRosterManager::cleanupTestCase()
{
    m_offlineRoster.reset();
    m_aliceRoster.reset();
    m_offline.reset();
    m_alice.reset();
    m_bob.reset();
    m_peter.reset();
    m_server.stop();
}

void tst_KXRosterManager::batchHoldsOnlyMutualFriends()
{
    std::vector<std::unique_ptr<gloox::RosterItem>> items;
    items.emplace_back(item("alice@kx.test", "me", "both"));
    items.emplace_back(item("bob@kx.test", "Bob 李", "both", {"o1|Org One|null", "Friends"}));
    items.emplace_back(item("peter@kx.test", "Peter", "to"));
    // Covers two rules at once. The empty name falls back to the id "ted", and of the three groups
    // only the first two have three parts. "o2|Org Two|OT" comes later than "a|b|c" and replaces
    // it, while "x|y" has two parts and leaves the result alone.
    items.emplace_back(item("ted@kx.test", "", "both", {"a|b|c", "o2|Org Two|OT", "x|y"}));
    gloox::Roster roster;
    for (const auto &entry : items)
        roster.emplace(entry->jidJID().bare(), entry.get());

    // Four entries go in and two come out: alice is the account itself, and peter's subscription
    // "to" runs in one direction only.
    const QList<KXUser> friends = KXRosterManager::friendsOf(roster, QStringLiteral("alice"));
    QCOMPARE(friends.size(), 2);
    // The two users are picked by id because the test does not depend on the order of the returned
    // list.
    const KXUser &bob = friends.at(0).getID() == QLatin1String("bob") ? friends.at(0) : friends.at(1);
    const KXUser &ted = friends.at(0).getID() == QLatin1String("ted") ? friends.at(0) : friends.at(1);
    QCOMPARE(bob.getName(), QStringLiteral("Bob 李"));
    QVERIFY(bob.getFriend());
    QCOMPARE(bob.getOrgId(), QStringLiteral("o1"));
    QCOMPARE(bob.getOrgsName(), QStringLiteral("null")); // the batch keeps it as sent
    QCOMPARE(ted.getName(), QStringLiteral("ted"));
    QCOMPARE(ted.getOrgName(), QStringLiteral("Org Two"));

    m_events.clear();
    m_offlineRoster->handleRoster(roster);
    m_offline->runDeferred();
    QTRY_COMPARE(m_events.count(KXPlatformEvent::UsersBatchLoaded), 1);
    QVERIFY(context()->GetUser(QStringLiteral("ted")));
    QVERIFY(!context()->GetUser(QStringLiteral("peter")));
    // The roster also lists alice under the name "me". That entry must not overwrite the user's
    // own name.
    QCOMPARE(context()->GetMySelf()->getName(), QStringLiteral("Alice 王"));
}

void tst_KXRosterManager::organisationFromGroups_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("nullIsEmpty");
    QTest::addColumn<QStringList>("expected"); // id, name, organisations' name

    QTest::newRow("three parts") << QStringList{"7|汽配公司|联盟"} << false << QStringList{"7", "汽配公司", "联盟"};
    QTest::newRow("empty parts kept") << QStringList{"||"} << false << QStringList{"", "", ""};
    // "1|a" splits into two parts and "1|a|b|c" into four. Only exactly three parts describe an
    // organisation, so the user's fields stay empty.
    QTest::newRow("two or four parts ignored") << QStringList{"1|a", "1|a|b|c"} << false << QStringList{"", "", ""};
    QTest::newRow("last match wins") << QStringList{"1|a|b", "2|c|d"} << false << QStringList{"2", "c", "d"};
    QTest::newRow("null kept in a batch") << QStringList{"1|a|null"} << false << QStringList{"1", "a", "null"};
    // Same group as the row above, but with nullIsEmpty set the literal text "null" in the third
    // part becomes an empty string. The id and name are unaffected.
    QTest::newRow("null empties an added item") << QStringList{"1|a|null"} << true << QStringList{"1", "a", ""};
}

void tst_KXRosterManager::organisationFromGroups()
{
    QFETCH(QStringList, groups);
    QFETCH(bool, nullIsEmpty);
    QFETCH(QStringList, expected);
    gloox::StringList names;
    for (const QString &group : groups)
        names.push_back(group.toStdString());
    KXUser user;
    KXRosterManager::applyOrganisation(user, names, nullIsEmpty);
    QCOMPARE(QStringList({user.getOrgId(), user.getOrgName(), user.getOrgsName()}), expected);
}

void tst_KXRosterManager::presenceOnlineOnlyWhenAvailable_data()
{
    QTest::addColumn<gloox::Presence::PresenceType>("type");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("phone");

    QTest::newRow("available desktop") << gloox::Presence::Available << "tavo" << true << false;
    QTest::newRow("available phone") << gloox::Presence::Available << "mobile" << false << true;
    QTest::newRow("away counts offline") << gloox::Presence::Away << "tavo" << false << false;
    QTest::newRow("busy counts offline") << gloox::Presence::DND << "tavo" << false << false;
    QTest::newRow("other resource ignored") << gloox::Presence::Available << "web" << false << false;
}

void tst_KXRosterManager::presenceOnlineOnlyWhenAvailable()
{
    QFETCH(gloox::Presence::PresenceType, type);
    QFETCH(QString, resource);
    QFETCH(bool, desktop);
    QFETCH(bool, phone);

    KXUser erin;
    erin.setID(QStringLiteral("erin"));
    KXUser *stored = context()->OnAddUser(erin);
    QVERIFY(stored);
    // Starts from the opposite of the expected desktop state, so a handler that does nothing fails
    // the "tavo" rows. For the resources "mobile" and "web" the desktop state has to keep this
    // starting value: with "web", desktop is false, so the status starts as true and must still be
    // true afterwards.
    stored->setPCStatus(!desktop);
    stored->setPhoneStatus(false);
    // The resource argument decides which status changes, not the one in the item's JID, which is
    // "tavo" in every row.
    m_offlineRoster->handleRosterPresence(gloox::RosterItem("erin@kx.test/tavo"), resource.toStdString(), type,
                                          "busy here");
    m_offline->runDeferred();
    QCOMPARE(stored->getPCStatus(), resource == QLatin1String("tavo") ? desktop : !desktop);
    QCOMPARE(stored->getPhoneStatus(), phone);
}

void tst_KXRosterManager::vcardNamesAndAvatar_data()
{
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("name");

    QTest::newRow("nickname") << "Will 赵" << "Will 赵";
    QTest::newRow("no nickname: the id") << "" << "will";
}

void tst_KXRosterManager::vcardNamesAndAvatar()
{
    QFETCH(QString, nickname);
    QFETCH(QString, name);
    KXUser known;
    known.setID(QStringLiteral("will"));
    context()->OnAddUser(known);
    gloox::VCard vcard;
    vcard.setNickname(nickname.toStdString());
    // The picture's address is passed where gloox takes the photo data. It is expected back as the
    // avatar URL, while the avatar itself is the default image.
    vcard.setPhoto("image/jpeg", "https://files.example/will.png");
    m_offlineRoster->handleVCard(gloox::JID("will@kx.test/tavo"), &vcard);
    m_offlineRoster->handleVCard(gloox::JID("nobody@kx.test"), nullptr); // an empty answer changes nothing
    m_offline->runDeferred();
    KXUser *will = context()->GetUser(QStringLiteral("will"));
    QVERIFY(will);
    QCOMPARE(will->getName(), name);
    QCOMPARE(will->getAvatar(), QStringLiteral(":Resources/Chatview/default.png"));
    QCOMPARE(will->getAvatarUrl(), QStringLiteral("https://files.example/will.png"));
    QVERIFY(!context()->GetUser(QStringLiteral("nobody")));
}

void tst_KXRosterManager::acceptedAndRemovedFriends()
{
    m_events.clear();
    // Both handlers are called before the queue runs once, so one runDeferred() has to deal with
    // the acceptance and the removal. The resource in the first JID must not become part of the
    // user id.
    m_offlineRoster->handleItemSubscribed(gloox::JID("kim@kx.test/tavo"), "Kim");
    m_offlineRoster->handleItemRemoved(gloox::JID("kim@kx.test"));
    m_offline->runDeferred();
    QTRY_COMPARE(m_events.count(KXPlatformEvent::NoticeAdded), 1);
    QTRY_COMPARE(m_events.count(KXPlatformEvent::UserRemoved), 1);
    QCOMPARE(eventOf(KXPlatformEvent::UserRemoved), QStringLiteral("kim"));
    const QString noticeId = eventOf(KXPlatformEvent::NoticeAdded);
    // A notice id is the sender's id, an underscore and 32 more characters. For "kim" that makes 4
    // + 32 = 36.
    QVERIFY2(noticeId.startsWith(QStringLiteral("kim_")) && noticeId.size() == 4 + 32, qPrintable(noticeId));
    KXMessage *notice = context()->GetNotifyMessage(noticeId);
    QVERIFY(notice);
    QCOMPARE(notice->getSenderId(), QStringLiteral("kim"));
}

void tst_KXRosterManager::friendRequestCarriesNameAndText()
{
    m_alice = std::make_unique<KXImAccountProbe>(QStringLiteral("alice"), kPassword);
    m_aliceRoster = std::make_unique<KXRosterManager>(m_alice.get());
    // connect() returns before the session is up, so the test waits up to 15 seconds. The roster
    // can be requested only after that.
    m_alice->connect();
    QTRY_VERIFY_WITH_TIMEOUT(m_alice->isConnected(), 15000);
    // A program that wants the roster fetches it; only then does the server
    // push roster changes and subscription answers to this resource.
    m_alice->fillRoster();
    m_bob = std::make_unique<KXXmppPeer>();
    QVERIFY(m_bob->start(m_server, QStringLiteral("bob"), kPassword));
    m_bob->send(kRosterRequest);
    m_peter = std::make_unique<KXXmppPeer>();
    QVERIFY(m_peter->start(m_server, QStringLiteral("peter"), kPassword));
    m_peter->send(kRosterRequest);

    m_alice->addFriend(QStringLiteral("peter"), QStringLiteral("想加您为好友"), context()->GetMySelf()->getName());
    QTRY_VERIFY(hasStanza(*m_peter, QStringLiteral("presence"), QStringLiteral("subscribe"),
                          {QStringLiteral("Alice 王"), QStringLiteral("想加您为好友")}));
    // The server's roster push makes peter a friend on alice's side.
    QTRY_VERIFY(context()->GetUser(QStringLiteral("peter")) && context()->GetUser(QStringLiteral("peter"))->getFriend());
}

void tst_KXRosterManager::acceptedRequestIsReturned()
{
    // Stops here if the previous test ended before bob was made. Alice's account is created before
    // bob, so a non-null m_bob also means that m_alice can be used.
    QVERIFY(m_bob);
    m_bob->send(QStringLiteral("<presence to='alice@kx.test' type='subscribe'>"
                               "<nick xmlns='http://jabber.org/protocol/nick'>Bob</nick><status>hi</status></presence>"));
    m_alice->processFriendReq(QStringLiteral("bob"), true, context()->GetMySelf()->getName());
    QTRY_VERIFY(hasStanza(*m_bob, QStringLiteral("presence"), QStringLiteral("subscribed"), {}));
    // Accepting asks back, with alice's name, so the friendship is mutual.
    QTRY_VERIFY(hasStanza(*m_bob, QStringLiteral("presence"), QStringLiteral("subscribe"), {QStringLiteral("Alice 王")}));

    // Drops earlier notices. eventOf() returns the first match, so an older NoticeAdded would
    // otherwise hide the one caused by bob's answer.
    m_events.clear();
    m_bob->send(QStringLiteral("<presence to='alice@kx.test' type='subscribed'/>"));
    QTRY_VERIFY(eventOf(KXPlatformEvent::NoticeAdded).startsWith(QStringLiteral("bob_")));
}

void tst_KXRosterManager::rosterPushFromOthersIgnored()
{
    QVERIFY(m_bob);
    // Addressed to alice's full JID, because the server passes an iq for a connected resource on
    // to that client but answers one for the bare JID itself. A genuine roster push comes from the
    // user's own account, and this one comes from bob.
    m_bob->send(QStringLiteral("<iq type='set' to='alice@kx.test/tavo' id='push-1'><query xmlns='jabber:iq:roster'>"
                               "<item jid='eve@kx.test' name='Eve' subscription='both'/></query></iq>"));
    // The error reply repeats the id "push-1", which ties it to this request. Waiting for it also
    // ensures that alice's client has dealt with the push before the check that eve was not added.
    QTRY_VERIFY(hasStanza(*m_bob, QStringLiteral("iq"), QStringLiteral("error"), {QStringLiteral("push-1")}));
    QVERIFY(!context()->GetUser(QStringLiteral("eve")));
}

QTEST_GUILESS_MAIN(tst_KXRosterManager)
#include "tst_KXRosterManager.moc"
