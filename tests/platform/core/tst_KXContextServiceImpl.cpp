/*
 * Drives the context service through the platform singleton and checks what comes out on four
 * sides: return values and look-ups, recorded events, rows in an in-memory storage, and calls on
 * stub hooks. The platform is set up once and every test works on that same service, so sessions,
 * users and messages from earlier tests are still in its memory. Only the recorder, the hooks and
 * the storage are emptied in between, which is why tests use session and user names of their own.
 * Most tests run on one thread and read the events right after the call; the two threaded tests
 * have to turn the event loop first.
 */
#include "platform/core/KXContextServiceImpl.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/core/ListManager.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"

#include <QThread>
#include <QtTest>

namespace {

const QString kRoomSuffix = QStringLiteral("@muc.kx.test");

// Session ids are taken as given, with or without the room suffix, so a test can choose which form
// the service receives. The sender matters too: "100" is the logged-in user and any other id
// counts as someone else.
KXMessage chatMessage(const QString &id, const QString &sessionId, const QString &sender, quint64 time = 1000)
{
    KXMessage message;
    message.setID(id);
    message.setSessionId(sessionId);
    message.setSenderId(sender);
    message.setTime(time);
    message.setType(2);
    message.setBody(QStringLiteral("你好"));
    return message;
}

// Checks, at the moment of event 1, that the stored session is in the context.
class SessionProbe : public QObject
{
    Q_OBJECT
public:
    explicit SessionProbe(const QString &sessionId) : m_sessionId(sessionId) {}
    // Set inside the slot and read after the login call. A look-up made after the call returns
    // could not tell whether the session was loaded before the event or just after it.
    bool sessionKnownAtLogin = false;

public slots:
    // Registration goes through SLOT(), which finds the method by its signature text at run time.
    // Changing the parameter types here without changing the SLOT() strings still compiles, but
    // the slot is no longer called.
    void onEvent(uint type, KXEventMessage)
    {
        if (type == KXPlatformEvent::LoginSucceeded)
            sessionKnownAtLogin = KXPlatform::instance()->getContextService()->GetSession(m_sessionId) != nullptr;
    }

private:
    QString m_sessionId;
};

// Takes every user whose id starts with "list".
class ListedUsers : public ListManager
{
public:
    ListedUsers() : ListManager(0) {}
    // The cast from void* is unchecked, so the list may only be offered KXUser objects. The prefix
    // also keeps the list quiet in other tests: it stays defined in the shared service, and a
    // match such as "1234a5" would add an event to their exact counts.
    bool acceptData(void *object) override
    {
        return static_cast<KXUser *>(object)->getID().startsWith(QLatin1String("list"));
    }
    bool matchFilter(void *, QHash<QString, QVariant>) override { return true; }
};

} // namespace

// The context service of the one platform facade, with stub hooks and
// in-memory persistence. Events raised on this thread reach the recorder
// directly, so they can be checked at once.
class tst_KXContextServiceImpl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void finishedLoginLoadsStoredSessionsBeforeEvent();
    void addUserSplitsSubUserIds();
    void definedListReportsThroughTheService();
    void addSessionOnlyOnce();
    void updateSessionKinds_data();
    void updateSessionKinds();
    void chatMessageIsKeyedAndStoredUnderRoomAddress();
    void roomMessageKeepsItsAddress();
    void duplicateMessageChangesNothing();
    void rejectedAndSessionlessMessagesAreDropped();
    void messageOfASessionTheHookLetsGoIsKept();
    void storedMessagesLoadOnceAndJoinTheirSession();
    void newSessionHookMayLoadMessages();
    void updateMessageTakesStatusAndRaises17();
    void deleteSessionQuitsRoomAndForgetsStorage();
    void noticesAndPubSub();
    void rosterPresence_data();
    void rosterPresence();
    void concurrentMessagesAndLookups();
    void handedOverMessageIsFiledLikeACopy();
    void eventsAndLogLinesFromAnotherThreadKeepTheirOrder();

private:
    // Gives the concrete class, so tests can call it directly, while the worker threads below go
    // through the IContextService interface.
    KXContextServiceImpl *service() const;

    // The same objects are handed to the platform, so a callback set or a row saved through these
    // pointers is what the service sees. The tests never delete them.
    KXStubBusiProcess *m_hooks = nullptr;
    KXMemoryPersistence *m_storage = nullptr;
    // A member rather than a local, because it is registered once and has to receive events
    // through all the tests.
    KXEventRecorder m_events;
    // Shared by both data-driven tests and never reset. Each row takes the next number, so it
    // starts with a session or user the service has not met.
    int m_sessionCounter = 0;
};

// The downcast is unchecked and holds only while the facade's context service really is a
// KXContextServiceImpl.
KXContextServiceImpl *tst_KXContextServiceImpl::service() const
{
    return static_cast<KXContextServiceImpl *>(KXPlatform::instance()->getContextService());
}

// Runs once, before all tests. The recorder is registered after init() has given the platform its
// parts, and the login id is set last, on the finished service.
void tst_KXContextServiceImpl::initTestCase()
{
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_hooks = new KXStubBusiProcess;
    m_storage = new KXMemoryPersistence;
    KXPlatform::instance()->init(m_hooks, m_storage, new KXStubCodec);
    KXPlatform::instance()->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    KXLoginInfo login;
    // The own user id. Messages sent by "100" leave a session's unread count at 0, while those
    // from "200" raise it, and several tests rely on the difference.
    login.setID(QStringLiteral("100"));
    service()->OnSetLoginInfo(login);
}

// Qt Test calls this before each test function and before each data row. Resetting the hooks also
// drops callbacks a test has installed, some of which capture that test's local variables.
void tst_KXContextServiceImpl::init()
{
    m_events.clear();
    m_hooks->reset();
    m_storage->clear();
}

void tst_KXContextServiceImpl::finishedLoginLoadsStoredSessionsBeforeEvent()
{
    KXSession stored;
    stored.setID(QStringLiteral("s-stored") + kRoomSuffix);
    stored.setName(QStringLiteral("旧会话"));
    // Written straight to storage, past the service, so the session can only become known through
    // the login.
    m_storage->SaveSession(stored);
    // The session id "kx_sys_msg" marks a stored message as a notice: after login it is looked up
    // with GetNotifyMessage() and not in a session.
    KXMessage notice = chatMessage(QStringLiteral("n-1"), QStringLiteral("kx_sys_msg"), QStringLiteral("sys"));
    m_storage->SaveMessage(notice);

    SessionProbe probe(stored.getID());
    KXPlatform::instance()->Register(&probe, SLOT(onEvent(uint, KXEventMessage)));
    service()->OnFinishedLogin(1, QString());

    QVERIFY(probe.sessionKnownAtLogin);
    // The whole list is compared, so loading stored sessions must not raise SessionAdded for them.
    QCOMPARE(m_events.types(), QList<uint>{KXPlatformEvent::LoginSucceeded});
    QCOMPARE(m_events.events().first().second.getInfoString(), QStringLiteral("未知错误"));
    QVERIFY(service()->GetNotifyMessage(QStringLiteral("n-1")));
    // Restored sessions are announced to the hooks in one batch call. An OnAddSession call for the
    // stored session would make this comparison fail.
    QCOMPARE(m_hooks->calls(), (QStringList{QStringLiteral("OnLogin"), QStringLiteral("OnBatchSession")}));
    QVERIFY(service()->GetSpecificList(QStringLiteral("Session")).contains(service()->GetSession(stored.getID())));
}

// An id with an "a" inside names a sub-user: "1234a5" belongs to base user "1234". Adding the
// sub-user makes the base user as well, with the same nick, but only one event is raised and it
// carries the sub-user's id.
void tst_KXContextServiceImpl::addUserSplitsSubUserIds()
{
    KXUser user;
    user.setID(QStringLiteral("1234a5"));
    user.setNick(QStringLiteral("老王"));
    KXUser *sub = service()->OnAddUser(user);
    QVERIFY(sub);
    QCOMPARE(sub->getID(), QStringLiteral("1234a5"));
    QVERIFY(service()->GetUser(QStringLiteral("1234")));
    QCOMPARE(service()->GetUser(QStringLiteral("1234"))->getNick(), QStringLiteral("老王"));
    QCOMPARE(service()->GetUser(QStringLiteral("1234a5")), sub);
    QCOMPARE(m_events.types(), QList<uint>{KXPlatformEvent::UserAdded});
    QCOMPARE(m_events.events().first().second.getID(), QStringLiteral("1234a5"));

    // Known: an update, event 14, the same object back.
    QCOMPARE(service()->OnAddUser(user), sub);
    QCOMPARE(m_events.types(), (QList<uint>{KXPlatformEvent::UserAdded, KXPlatformEvent::UserUpdated}));

    KXUser leadingA;
    leadingA.setID(QStringLiteral("a77"));
    // With the "a" in front there is no base id to split off, so "a77" has to come back unchanged.
    QCOMPARE(service()->OnAddUser(leadingA)->getID(), QStringLiteral("a77"));
}

void tst_KXContextServiceImpl::definedListReportsThroughTheService()
{
    service()->DefineList(QStringLiteral("listed"), new ListedUsers);
    KXUser listed;
    listed.setID(QStringLiteral("list1"));
    service()->OnAddUser(listed);

    // One added user gives two UserAdded events. The first comes from the defined list and carries
    // its name, "listed", in the info string, so lists report before the service's general event.
    QCOMPARE(m_events.types(), (QList<uint>{KXPlatformEvent::UserAdded, KXPlatformEvent::UserAdded}));
    QCOMPARE(m_events.events().first().second.getInfoString(), QStringLiteral("listed"));
    QCOMPARE(m_events.events().first().second.getID(), QStringLiteral("list1"));
}

void tst_KXContextServiceImpl::addSessionOnlyOnce()
{
    KXSession session;
    session.setID(QStringLiteral("once") + kRoomSuffix);
    KXSession *first = service()->OnAddSession(session);
    KXSession *second = service()->OnAddSession(session);
    QVERIFY(first);
    // The same pointer comes back, so callers holding the first result keep a valid session. The
    // three counts that follow show that the repeat reaches neither hook, storage nor listeners.
    QCOMPARE(second, first);
    QCOMPARE(m_hooks->count(QStringLiteral("OnAddSession")), 1);
    QCOMPARE(m_storage->saveCount(QStringLiteral("session")), 1);
    QCOMPARE(m_events.count(KXPlatformEvent::SessionAdded), 1);

    // A session without an id has no key to be filed under, so it is refused with a null pointer,
    // which callers must be ready for.
    KXSession unnamed;
    QCOMPARE(service()->OnAddSession(unnamed), nullptr);
}

void tst_KXContextServiceImpl::updateSessionKinds_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QList<uint>>("events");
    QTest::addColumn<int>("saves");

    // The kind selects which fields are copied, which event is raised and whether the session is
    // saved. Kinds 0 and 1 copy the name and the member data; the other rows expect both to stay
    // as they were.
    QTest::newRow("name") << 0u << QList<uint>{KXPlatformEvent::SessionNameChanged} << 1;
    QTest::newRow("members") << 1u << QList<uint>{KXPlatformEvent::SessionMembersChanged} << 1;
    QTest::newRow("other data") << 2u << QList<uint>{KXPlatformEvent::SessionDataChanged} << 1;
    QTest::newRow("no save") << 3u << QList<uint>{3} << 0;
    // Raises the same event as kind 1 but leaves the stored members alone, so listeners cannot
    // conclude from the event that the list was replaced.
    QTest::newRow("passed through") << 20u << QList<uint>{KXPlatformEvent::SessionMembersChanged} << 1;
    // Saved without any event, so open views are not told of the change.
    QTest::newRow("silent") << 1000u << QList<uint>{} << 1;
}

void tst_KXContextServiceImpl::updateSessionKinds()
{
    QFETCH(uint, kind);
    QFETCH(QList<uint>, events);
    QFETCH(int, saves);

    KXSession original;
    original.setID(QStringLiteral("upd-%1").arg(++m_sessionCounter) + kRoomSuffix);
    original.setName(QStringLiteral("old"));
    original.addUser(QStringLiteral("old-member"));
    KXSession *stored = service()->OnAddSession(original);
    // Adding the session has already raised an event and caused a save. Both records are emptied
    // so that the counts below belong to the update alone.
    m_events.clear();
    m_storage->clear();

    // Every field differs from the stored session, so a kind that copies more than it should is
    // caught by the checks on name and members.
    KXSession change;
    change.setID(original.getID());
    change.setName(QStringLiteral("new"));
    change.addUser(QStringLiteral("m1"));
    change.addAdmin(QStringLiteral("a1"));
    change.setOwner(QStringLiteral("a1"));
    service()->OnUpdateSession(change, kind);

    QCOMPARE(m_events.types(), events);
    QCOMPARE(m_storage->saveCount(QStringLiteral("session")), saves);
    QCOMPARE(stored->getName(), kind == 0 ? QStringLiteral("new") : QStringLiteral("old"));
    if (kind == 1) {
        // The members are replaced, not merged: "old-member" is gone. "a1" was given only as admin
        // and owner, yet it is expected in the member list too, after "m1".
        QCOMPARE(stored->members(), (QList<QString>{QStringLiteral("m1"), QStringLiteral("a1")}));
        QCOMPARE(stored->admins(), QList<QString>{QStringLiteral("a1")});
        QCOMPARE(stored->getOwner(), QStringLiteral("a1"));
    } else {
        QCOMPARE(stored->members(), QList<QString>{QStringLiteral("old-member")});
    }
}

// A bare session id is completed with the room suffix before anything is filed. Memory, storage
// and the event must all use the full key, or later look-ups by room address would miss the
// message.
void tst_KXContextServiceImpl::chatMessageIsKeyedAndStoredUnderRoomAddress()
{
    const KXMessage message = chatMessage(QStringLiteral("m-1001"), QStringLiteral("1001"), QStringLiteral("200"));
    service()->OnAddMessage(message, true);

    const QString key = QStringLiteral("1001") + kRoomSuffix;
    KXSession *session = service()->GetSession(key);
    QVERIFY(session);
    // The bare id must not find a session, otherwise one conversation could exist twice under two
    // keys.
    QVERIFY(!service()->GetSession(QStringLiteral("1001")));
    // The message reached its session, in memory and in storage.
    QVERIFY(service()->GetKXMessage(key, QStringLiteral("m-1001")));
    // The sender "200" is not the own user, so the message counts as unread.
    QCOMPARE(session->getInc(), 1u);
    QCOMPARE(m_storage->messageRows().value(QStringLiteral("m-1001")).value(QStringLiteral("session_id")).toString(), key);
    QVERIFY(m_storage->sessionRows().contains(key));
    // The order matters to listeners: the session is announced before the message in it, so a
    // MessageAdded handler can already look its session up.
    QCOMPARE(m_events.types(), (QList<uint>{KXPlatformEvent::SessionAdded, KXPlatformEvent::MessageAdded}));
    QCOMPARE(m_events.events().last().second.getID(), key);
    QCOMPARE(m_events.events().last().second.getInfoString(), QStringLiteral("m-1001"));
    QCOMPARE(m_hooks->count(QStringLiteral("OnAddMessage")), 1);
    QCOMPARE(session->getType(), KXSessionType(1));
}

void tst_KXContextServiceImpl::roomMessageKeepsItsAddress()
{
    const QString room = QStringLiteral("room-7") + kRoomSuffix;
    service()->OnAddMessage(chatMessage(QStringLiteral("r-1"), room, QStringLiteral("100")), true);
    QVERIFY(service()->GetKXMessage(room, QStringLiteral("r-1")));
    QCOMPARE(m_events.events().last().second.getID(), room);
    // Sent by the own user: not counted unread.
    QCOMPARE(service()->GetSession(room)->getInc(), 0u);
}

void tst_KXContextServiceImpl::duplicateMessageChangesNothing()
{
    const QString room = QStringLiteral("dup") + kRoomSuffix;
    service()->OnAddMessage(chatMessage(QStringLiteral("d-1"), room, QStringLiteral("200")), true);
    m_events.clear();
    // With the storage empty, the repeat can only be recognised from the service's own memory, and
    // any new save would show up in the count.
    m_storage->clear();
    service()->OnAddMessage(chatMessage(QStringLiteral("d-1"), room, QStringLiteral("200")), true);
    QVERIFY(m_events.types().isEmpty());
    QCOMPARE(m_storage->saveCount(QStringLiteral("message")), 0);
    // Still 1 from the first delivery. Counting the repeat would give 2 and leave the user with an
    // unread message that does not exist.
    QCOMPARE(service()->GetSession(room)->getInc(), 1u);
}

void tst_KXContextServiceImpl::rejectedAndSessionlessMessagesAreDropped()
{
    // A hook returning false stops the message before its session is made, so a rejected message
    // leaves no empty session behind.
    m_hooks->preProcessMessage = [](KXMessage *) { return false; };
    service()->OnAddMessage(chatMessage(QStringLiteral("x-1"), QStringLiteral("rejected"), QStringLiteral("200")), true);
    QVERIFY(!service()->GetSession(QStringLiteral("rejected") + kRoomSuffix));

    m_hooks->reset();
    service()->OnAddMessage(chatMessage(QStringLiteral("x-2"), QString(), QStringLiteral("200")), true);
    // The check for a session id comes before the hook, so hook code is not asked about a message
    // that cannot be filed.
    QCOMPARE(m_hooks->count(QStringLiteral("PreProcessMessage")), 0);
    QVERIFY(m_events.types().isEmpty());
}

// The hook removes the session a message has just made: the message is not
// lost without a word, it stays in storage for the session's return.
void tst_KXContextServiceImpl::messageOfASessionTheHookLetsGoIsKept()
{
    const QString room = QStringLiteral("let-go") + kRoomSuffix;
    // Deletes the session from inside the call that is adding it, so the service must look at its
    // state again after the hook returns.
    m_hooks->onAddSession = [this](KXSession *session) { service()->OnDeleteSession(session); };
    // Created before the message is added, so that the line logged during the call is captured.
    KXLogCapture log("kxplatform");
    service()->OnAddMessage(chatMessage(QStringLiteral("g-1"), room, QStringLiteral("200")), true);
    m_hooks->onAddSession = nullptr;

    QVERIFY(!service()->GetSession(room));
    // Deleting a session also removes its stored messages, as a later test shows, so the message
    // has to be in storage after the hook has done its deletion.
    QVERIFY(m_storage->LoadMessage(room, 0).contains(QStringLiteral("g-1")));
    const QStringList kept = log.take().filter(QStringLiteral("kept in storage"));
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().contains(QStringLiteral("g-1")));
}

void tst_KXContextServiceImpl::storedMessagesLoadOnceAndJoinTheirSession()
{
    const QString room = QStringLiteral("history") + kRoomSuffix;
    for (int i = 0; i < 3; ++i)
        m_storage->SaveMessage(chatMessage(QStringLiteral("h-%1").arg(i), room, QStringLiteral("200"), 10 + i));
    KXSession session;
    session.setID(room);
    service()->OnAddSession(session);

    // The call returns the messages it has newly loaded, not all that the session holds. The first
    // call gives h-0 to h-2 and the second gives nothing, though the messages stay reachable by
    // id.
    QCOMPARE(service()->LoadKXMessages(room).size(), 3);
    QVERIFY(service()->LoadKXMessages(room).isEmpty());
    QVERIFY(service()->GetKXMessage(room, QStringLiteral("h-2")));
}

// The hooks fill a new session's details while the message that made it is
// being filed; loading the session's stored messages there must not wait on
// the filing.
void tst_KXContextServiceImpl::newSessionHookMayLoadMessages()
{
    const QString room = QStringLiteral("fresh") + kRoomSuffix;
    m_storage->SaveMessage(chatMessage(QStringLiteral("f-0"), room, QStringLiteral("200"), 10));
    QStringList loaded;
    // Captures a local by reference, so the hook may not run after this test ends; init() removes
    // it before the next one starts.
    m_hooks->onAddSession = [this, &loaded](KXSession *session) {
        for (KXMessage *message : service()->LoadKXMessages(session->getID()))
            loaded << message->getID();
    };
    service()->OnAddMessage(chatMessage(QStringLiteral("f-1"), room, QStringLiteral("200"), 20), true);
    // Asks only that the older message is there. Whether "f-1", still being filed, is in the
    // loaded list as well is left open.
    QVERIFY(loaded.contains(QStringLiteral("f-0")));
    QVERIFY(service()->GetKXMessage(room, QStringLiteral("f-1")));
}

void tst_KXContextServiceImpl::updateMessageTakesStatusAndRaises17()
{
    const QString room = QStringLiteral("status") + kRoomSuffix;
    KXMessage message = chatMessage(QStringLiteral("u-1"), room, QStringLiteral("100"), 500);
    service()->OnAddMessage(message, true);
    m_events.clear();

    // Carries just the id, the session, the status and a later time, 600 against the stored 500.
    // Id and session together find the message to change.
    KXMessage update;
    update.setID(QStringLiteral("u-1"));
    update.setSessionId(room);
    update.setSendStatus(KXMessage::SendStatus(2));
    update.setTime(600);
    service()->OnUpdateMessage(update);

    KXMessage *stored = service()->GetKXMessage(room, QStringLiteral("u-1"));
    QCOMPARE(int(stored->getSendStatus()), 2);
    QCOMPARE(stored->getTime(), quint64(600));
    // The stored object is changed in place and remains the session's last message, so pointers to
    // it see the new status.
    QCOMPARE(service()->GetSession(room)->getLastMessage(), stored);
    QCOMPARE(m_events.types(), QList<uint>{KXPlatformEvent::MessageUpdated});

    // An update of an unknown message adds it.
    KXMessage unknown = chatMessage(QStringLiteral("u-2"), room, QStringLiteral("200"));
    // An update can arrive for a message not seen before. It is then filed like a new one instead
    // of being dropped.
    service()->OnUpdateMessage(unknown);
    QVERIFY(service()->GetKXMessage(room, QStringLiteral("u-2")));
}

void tst_KXContextServiceImpl::deleteSessionQuitsRoomAndForgetsStorage()
{
    const QString room = QStringLiteral("gone") + kRoomSuffix;
    service()->OnAddMessage(chatMessage(QStringLiteral("g-1"), room, QStringLiteral("200")), true);
    // Fetched before the deletion because the session can no longer be looked up afterwards, and
    // the pointer is needed for the last check.
    KXSession *session = service()->GetSession(room);
    service()->OnDeleteSession(session);
    QVERIFY(!service()->GetSession(room));
    QVERIFY(!m_storage->sessionRows().contains(room));
    QVERIFY(!m_storage->messageRows().contains(QStringLiteral("g-1")));
    QCOMPARE(m_events.types().last(), uint(KXPlatformEvent::SessionDeleted));
    QCOMPARE(session->getID(), room); // the object itself stays valid
}

void tst_KXContextServiceImpl::noticesAndPubSub()
{
    KXMessage notice = chatMessage(QStringLiteral("n-7"), QStringLiteral("anything"), QStringLiteral("sys"));
    service()->OnAddNotifyMessage(notice);
    // The second call has the same id and must raise no second event.
    service()->OnAddNotifyMessage(notice);
    QCOMPARE(m_events.types(), QList<uint>{KXPlatformEvent::NoticeAdded});
    // The given session id, "anything", is replaced, so all notices share one session whatever the
    // sender filled in.
    QCOMPARE(service()->GetNotifyMessage(QStringLiteral("n-7"))->getSessionId(), QStringLiteral("kx_sys_msg"));

    QHash<QString, QVariant> fields;
    // Content that does not parse as JSON is dropped without an event, so the count stays at 1.
    fields.insert(QStringLiteral("content"), QStringLiteral("not json"));
    service()->OnPubSub(fields);
    QCOMPARE(m_events.count(KXPlatformEvent::NoticeAdded), 1);

    // The "seq" value becomes the notice's id, which is why "p-1" finds it. The count is 2 because
    // the first notice's event is still recorded.
    fields.insert(QStringLiteral("content"), QStringLiteral("{\"seq\":\"p-1\",\"type\":\"1\"}"));
    service()->OnPubSub(fields);
    QCOMPARE(m_events.count(KXPlatformEvent::NoticeAdded), 2);
    QVERIFY(service()->GetNotifyMessage(QStringLiteral("p-1")));

    KXMessage change;
    change.setID(QStringLiteral("p-1"));
    change.setBody(QStringLiteral("changed"));
    service()->OnUpdateNotifyMessage(change);
    QCOMPARE(m_events.types().last(), uint(KXPlatformEvent::NoticeUpdated));
    service()->OnDelNotifyMessage(QStringLiteral("p-1"));
    QVERIFY(!service()->GetNotifyMessage(QStringLiteral("p-1")));
}

void tst_KXContextServiceImpl::rosterPresence_data()
{
    QTest::addColumn<bool>("desktopBefore");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("event");
    QTest::addColumn<bool>("statusAfter");

    // Rows give the desktop state before, the presence that arrives, its resource, whether an
    // event is due and the status afterwards. Here the user already shows as online, so a phone
    // joining changes nothing visible.
    QTest::newRow("phone joins a desktop already online") << true << true << "mobile" << false << true;
    QTest::newRow("desktop comes online") << false << true << "tavo" << true << true;
    QTest::newRow("desktop leaves") << true << false << "tavo" << true << false;
    // A resource the service does not know is ignored altogether: the user stays offline even
    // though the presence says online.
    QTest::newRow("unknown resource") << false << true << "web" << false << false;
}

void tst_KXContextServiceImpl::rosterPresence()
{
    QFETCH(bool, desktopBefore);
    QFETCH(bool, online);
    QFETCH(QString, resource);
    QFETCH(bool, event);
    QFETCH(bool, statusAfter);

    KXUser user;
    user.setID(QStringLiteral("77%1").arg(++m_sessionCounter));
    // Both the desktop flag and the overall status are set, so the user starts in a consistent
    // state: online by way of the desktop or not online at all.
    user.setPCStatus(desktopBefore);
    user.setStatus(desktopBefore);
    service()->OnAddUser(user);
    m_events.clear();

    service()->OnRosterPresence(online, user.getID(), resource);
    QCOMPARE(m_events.count(KXPlatformEvent::UserPresenceChanged), event ? 1 : 0);
    QCOMPARE(service()->GetUser(user.getID())->getStatus(), statusAfter);
}

// Two threads write into the same eight sessions while this thread looks things up. Each thread
// sends 400 messages, 50 to each session, so both compete to create every session.
void tst_KXContextServiceImpl::concurrentMessagesAndLookups()
{
    constexpr int kPerThread = 400;
    constexpr int kSessions = 8;
    KXEventRecorder recorder;
    KXPlatform::instance()->Register(&recorder, SLOT(onEvent(uint, KXEventMessage)));

    auto writer = [](int thread) {
        IContextService *context = KXPlatform::instance()->getContextService();
        for (int i = 0; i < kPerThread; ++i) {
            const QString session = QStringLiteral("c%1").arg(i % kSessions);
            context->OnAddMessage(chatMessage(QStringLiteral("t%1-%2").arg(thread).arg(i), session,
                                              QStringLiteral("200"), 1000 + i),
                                  true);
        }
    };
    QThread *a = QThread::create(writer, 1);
    QThread *b = QThread::create(writer, 2);
    a->start();
    b->start();
    // Look-ups belong to the window thread: it files what the writers queue
    // and looks up users (sub-users made on demand) and sessions meanwhile.
    for (int round = 0; !a->isFinished() || !b->isFinished(); ++round) {
        // Work queued by the writers is handled only when this thread processes events. The loop
        // therefore mixes filing with look-ups instead of simply waiting for the threads.
        QCoreApplication::processEvents();
        service()->GetUser(QStringLiteral("1234a%1").arg(round % 3));
        service()->GetSession(QStringLiteral("c%1").arg(round % kSessions) + kRoomSuffix);
    }
    // A thread must have ended before its QThread is deleted, since destroying a running one
    // aborts the program. The limit turns a deadlock into a failed test instead of a hang.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    delete a;
    delete b;

    // Messages may still be queued when the writers end, so this keeps turning the event loop
    // until all 800 events are in or the time runs out.
    QTRY_COMPARE(recorder.count(KXPlatformEvent::MessageAdded), 2 * kPerThread);
    // Exactly eight, although two threads asked for each session. No further wait is needed,
    // because a session is announced before its first message.
    QCOMPARE(recorder.count(KXPlatformEvent::SessionAdded), kSessions);
    for (int thread = 1; thread <= 2; ++thread) {
        for (int i = 0; i < kPerThread; ++i) {
            const QString session = QStringLiteral("c%1").arg(i % kSessions) + kRoomSuffix;
            QVERIFY(service()->GetKXMessage(session, QStringLiteral("t%1-%2").arg(thread).arg(i)));
        }
    }
}

// The message is passed as a temporary, so the caller keeps nothing. The result has to match
// OnAddMessage(): full room key, unchanged body, a storage row, the same two events and one
// unread.
void tst_KXContextServiceImpl::handedOverMessageIsFiledLikeACopy()
{
    service()->OnAddFreshMessage(chatMessage(QStringLiteral("h-1"), QStringLiteral("1002"), QStringLiteral("200")),
                                 true);
    const QString key = QStringLiteral("1002") + kRoomSuffix;
    const KXMessage *stored = service()->GetKXMessage(key, QStringLiteral("h-1"));
    QVERIFY(stored);
    QCOMPARE(stored->getSessionId(), key);
    QCOMPARE(stored->getBody(), QStringLiteral("你好"));
    QCOMPARE(m_storage->messageRows().value(QStringLiteral("h-1")).value(QStringLiteral("session_id")).toString(), key);
    QCOMPARE(m_events.types(), (QList<uint>{KXPlatformEvent::SessionAdded, KXPlatformEvent::MessageAdded}));
    QCOMPARE(service()->GetSession(key)->getInc(), 1u);

    // Without a session it is dropped, as a copied one is.
    m_events.clear();
    service()->OnAddFreshMessage(chatMessage(QStringLiteral("h-2"), QString(), QStringLiteral("200")), true);
    QVERIFY(m_events.types().isEmpty());
}

void tst_KXContextServiceImpl::eventsAndLogLinesFromAnotherThreadKeepTheirOrder()
{
    constexpr int kEvents = 300;
    KXEventRecorder recorder;
    KXPlatform::instance()->Register(&recorder, SLOT(onEvent(uint, KXEventMessage)));
    service()->RegistPlatFormLog(&recorder, SLOT(onLog(QString)));
    QThread *raiser = QThread::create([] {
        IContextService *context = KXPlatform::instance()->getContextService();
        for (int i = 0; i < kEvents; ++i) {
            KXEventMessage payload;
            payload.setID(QString::number(i));
            context->Notify(KXPlatformEvent::MessageAdded, payload);
            // Gives lines at 0, 100 and 200, mixed in among the events.
            if (i % 100 == 0)
                context->NotifyLog(QStringLiteral("line %1").arg(i));
        }
    });
    raiser->start();
    // Waiting blocks this thread without running its event loop, so all 300 events are raised
    // before the first can be delivered.
    QVERIFY(raiser->wait(60000));
    delete raiser;
    // Nothing arrives on this thread before its event loop turns.
    QVERIFY(recorder.events().isEmpty());

    QTRY_COMPARE(recorder.count(KXPlatformEvent::MessageAdded), kEvents);
    const QList<KXEventRecorder::Event> events = recorder.events();
    // Position and id must agree from the first entry on, so this checks the order and also that
    // no other event slipped in.
    for (int i = 0; i < kEvents; ++i)
        QCOMPARE(events.at(i).second.getID(), QString::number(i));
    // Read without a further wait: the last line was sent after event 200, ahead of event 299,
    // which has already arrived.
    QCOMPARE(recorder.logLines(), (QStringList{QStringLiteral("line 0"), QStringLiteral("line 100"),
                                               QStringLiteral("line 200")}));
}

// Creates an application object without a GUI, whose event loop the queued deliveries need. The
// moc include after it is required because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_KXContextServiceImpl)
#include "tst_KXContextServiceImpl.moc"
