/*
 * Drives the context's store of users, organisations, sessions, messages and notices directly, on
 * one thread and with a new KXContext in each test case. The cases feed it records built on the
 * stack and then compare the returned pointers and values, which shows whether an add copied a
 * record, merged it into a stored one or made a second one. One case also registers a recorder
 * with the KXPlatform singleton, to see which additions to a defined list raise events.
 */
#include "platform/core/KXContext.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/core/ListManager.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXEventRecorder.h"

#include <QtTest>

#include <memory>

namespace {

// Takes whatever object it is offered, so what ends up in such a list depends only on the type
// number given to the constructor. The tests use 0 for users and 2 for sessions.
class AcceptAll : public ListManager
{
public:
    explicit AcceptAll(unsigned type) : ListManager(type) {}
    bool acceptData(void *) override { return true; }
    // The cast is unchecked, so this filter may only run on a list that holds users; the test
    // below filters "users" and leaves "sessions" alone. With the prefix "y", id "y1" passes and
    // "x1" does not.
    bool matchFilter(void *object, QHash<QString, QVariant> filter) override
    {
        return static_cast<KXUser *>(object)->getID().startsWith(filter.value(QStringLiteral("prefix")).toString());
    }
};

// Without a nick the field is not set at all, so the record carries nothing but its id.
KXUser user(const QString &id, const QString &nick = QString())
{
    KXUser u;
    u.setID(id);
    if (!nick.isEmpty())
        u.setNick(nick);
    return u;
}

} // namespace

class tst_KXContext : public QObject
{
    Q_OBJECT
private slots:
    void newStoreHoldsTheEmptySelf();
    void usersBatchUpdateAndDelete();
    void organisationsKeepIdentitySessionsDoNot();
    void addedOrganisationIsACopy();
    void handedOverOrganisation_data();
    void handedOverOrganisation();
    void notices();
    void definedListsRaiseEventsForUsersOnly();
    void mergingAKnownMessage();
};

// A new store already counts one user, its own. Sizes checked elsewhere include it.
void tst_KXContext::newStoreHoldsTheEmptySelf()
{
    KXContext context;
    QCOMPARE(context.getUsers().size(), 1);
    QCOMPARE(context.getUsers().first(), context.getMySelf());
    QVERIFY(!context.getLoginInfo());

    KXLoginInfo info;
    info.setID(QStringLiteral("alice"));
    context.setLoginInfo(info);
    // The own user takes its id from the login info; no separate call sets it.
    QCOMPARE(context.getMySelf()->getID(), QStringLiteral("alice"));
    KXLoginInfo *first = context.getLoginInfo();
    // The same local is changed and passed again, so the pointer in first can only go on reading
    // "alice" if the store made a copy and the second call did not write into the earlier record.
    info.setID(QStringLiteral("bob"));
    context.setLoginInfo(info);
    // A record still read by an earlier login step stays valid.
    QCOMPARE(first->getID(), QStringLiteral("alice"));
    QCOMPARE(context.getLoginInfo()->getID(), QStringLiteral("bob"));
}

// Covers how a known id is treated: a batch leaves the stored user as it is, while an update
// overwrites it.
void tst_KXContext::usersBatchUpdateAndDelete()
{
    KXContext context;
    context.addUser(user(QStringLiteral("u1"), QStringLiteral("one")));
    // u1 is already stored with the nick "one", so the batch must skip it and add only u2.
    context.batchUser({user(QStringLiteral("u1"), QStringLiteral("changed")), user(QStringLiteral("u2"))});
    QCOMPARE(context.getUser(QStringLiteral("u1"))->getNick(), QStringLiteral("one"));
    QVERIFY(context.getUser(QStringLiteral("u2")));

    context.updateUser(user(QStringLiteral("u1"), QStringLiteral("changed")));
    QCOMPARE(context.getUser(QStringLiteral("u1"))->getNick(), QStringLiteral("changed"));
    // An update for an id not yet stored adds the user.
    context.updateUser(user(QStringLiteral("u3")));
    QVERIFY(context.getUser(QStringLiteral("u3")));

    // With false as the second argument the user can still be found afterwards; it takes true to
    // remove the entry.
    context.delUser(QStringLiteral("u2"), false);
    QVERIFY(context.getUser(QStringLiteral("u2")));
    context.delUser(QStringLiteral("u2"), true);
    QVERIFY(!context.getUser(QStringLiteral("u2")));
    // The own user, u1 and u3 are left: one at the start, three added, one deleted.
    QCOMPARE(context.getUsers().size(), 3);
}

// Contrasts the two kinds of record: an organisation's id leads to one object while it is stored,
// whereas adding a session again makes another object under the same id.
void tst_KXContext::organisationsKeepIdentitySessionsDoNot()
{
    KXContext context;
    KXOrganize org;
    org.setID(QStringLiteral("o1"));
    KXOrganize *first = context.addOrg(org);
    org.setName(QStringLiteral("新名字"));
    // The second add returns the earlier pointer and refreshes its content, so whoever already
    // holds it sees the new name.
    QCOMPARE(context.addOrg(org), first);
    QCOMPARE(first->getName(), QStringLiteral("新名字"));
    QCOMPARE(context.getOrg(QStringLiteral("o1")), first);
    // A removed organisation is no longer found; adding its id again makes a
    // new one while the removed one stays alive for its holders.
    context.deleteOrg(first);
    QVERIFY(!context.getOrg(QStringLiteral("o1")));
    KXOrganize *second = context.addOrg(org);
    QVERIFY(second != first);
    QCOMPARE(context.getOrg(QStringLiteral("o1")), second);
    QCOMPARE(first->getName(), QStringLiteral("新名字"));

    KXSession session;
    session.setID(QStringLiteral("s1"));
    KXSession *a = context.addSession(session);
    KXSession *b = context.addSession(session);
    QVERIFY(a != b);
    // The test sets no last time on the session, yet the stored one must have one.
    QVERIFY(a->getLastTime() > 0);
    // With two sessions under "s1" the look-up finds the one added first.
    QCOMPARE(context.getSession(QStringLiteral("s1")), a);
    QVERIFY(!context.getSession(QString()));

    // Once a is gone, the same id leads to b. The removed session must stay readable, since the
    // last check still goes through its pointer.
    context.deleteSession(a);
    QCOMPARE(context.getSession(QStringLiteral("s1")), b);
    QCOMPARE(a->getID(), QStringLiteral("s1"));
}

void tst_KXContext::addedOrganisationIsACopy()
{
    KXContext context;
    KXOrganize org;
    org.setID(QStringLiteral("o2"));
    org.setName(QStringLiteral("甲"));
    org.setExtendParam(QStringLiteral("organType"), 3, QStringLiteral("business"));
    org.addUser(QStringLiteral("u1"));
    KXOrganize *stored = context.addOrg(org);
    QCOMPARE(stored->toMap(), org.toMap());
    QCOMPARE(stored->getID(), QStringLiteral("o2"));
    QCOMPARE(stored->getValueType(), org.getValueType());
    QList<QString> users;
    // getUsers gives the count as its result and puts the ids into the list passed in.
    QCOMPARE(stored->getUsers(users), 1);
    QCOMPARE(users.first(), QStringLiteral("u1"));

    // Neither side sees what the other changes afterwards.
    org.setName(QStringLiteral("乙"));
    // The stored organisation now has 4 while the local one must still read 3, so a write on one
    // side may not reach parameters the other side uses.
    stored->setExtendParam(QStringLiteral("organType"), 4, QStringLiteral("business"));
    QCOMPARE(stored->getName(), QStringLiteral("甲"));
    QCOMPARE(org.getExtendParam(QStringLiteral("organType"), QStringLiteral("business")).toInt(), 3);
}

// The column shared means that a second KXOrganize copied from the record is alive during the
// hand-over; known means that the id is already stored.
void tst_KXContext::handedOverOrganisation_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("known");

    QTest::newRow("new, parameters of its own") << false << false;
    QTest::newRow("new, parameters shared with a copy") << true << false;
    QTest::newRow("known id") << false << true;
}

void tst_KXContext::handedOverOrganisation()
{
    QFETCH(bool, shared);
    QFETCH(bool, known);
    KXContext context;
    KXOrganize *earlier = nullptr;
    if (known) {
        KXOrganize first;
        first.setID(QStringLiteral("o3"));
        first.setName(QStringLiteral("旧"));
        earlier = context.addOrg(first);
    }
    KXOrganize org;
    org.setID(QStringLiteral("o3"));
    org.setName(QStringLiteral("甲"));
    org.setExtendParam(QStringLiteral("organType"), 3, QStringLiteral("business"));
    org.addUser(QStringLiteral("u1"));
    // Taken before the move, because org is not to be read once addFreshOrg may have taken its
    // content.
    const QVariantMap given = org.toMap();
    // The copy has to exist before the hand-over for the parameters to be shared at that moment.
    // It stays null in the other rows.
    std::unique_ptr<KXOrganize> copy(shared ? new KXOrganize(org) : nullptr);

    KXOrganize *stored = context.addFreshOrg(std::move(org));
    QVERIFY(stored);
    // For a known id the object already stored is kept and receives the new parameters.
    if (known)
        QCOMPARE(stored, earlier);
    QCOMPARE(context.getOrg(QStringLiteral("o3")), stored);
    QCOMPARE(stored->getID(), QStringLiteral("o3"));
    QCOMPARE(stored->toMap(), given);
    QList<QString> users;
    // On a known id only the parameters are taken over: u1 from the handed-over member list does
    // not arrive, so the count is 0. A new organisation keeps its one member.
    QCOMPARE(stored->getUsers(users), known ? 0 : 1);

    // Whatever shared the handed-over parameters keeps them, independent of
    // the context's copy.
    if (copy) {
        QCOMPARE(copy->toMap(), given);
        copy->setName(QStringLiteral("乙"));
        QCOMPARE(stored->getName(), QStringLiteral("甲"));
    }
}

void tst_KXContext::notices()
{
    KXContext context;
    KXMessage anonymous;
    // A notice without an id is dropped, as nothing could look it up later.
    context.addNotifyMessage(anonymous);
    QVERIFY(context.getAllNotifyMessage().isEmpty());

    KXMessage notice;
    notice.setID(QStringLiteral("n1"));
    context.addNotifyMessage(notice);
    QVERIFY(context.getNotifyMessage(QStringLiteral("n1")));
    context.delNotifyMessage(QStringLiteral("n1"));
    // The id is already gone here; deleting it again must have no effect.
    context.delNotifyMessage(QStringLiteral("n1"));
    QVERIFY(!context.getNotifyMessage(QStringLiteral("n1")));
}

void tst_KXContext::definedListsRaiseEventsForUsersOnly()
{
    KXEventRecorder events;
    // The recorder is registered with the singleton because the users list is given the
    // singleton's context service, not one belonging to the local context.
    KXPlatform::instance()->Register(&events, SLOT(onEvent(uint, KXEventMessage)));
    KXContext context;
    auto *users = new AcceptAll(0);
    users->setContextService(KXPlatform::instance()->getContextService());
    context.defineList(QStringLiteral("users"), users);
    context.defineList(QStringLiteral("sessions"), new AcceptAll(2));

    context.addUser(user(QStringLiteral("x1")));
    context.addUser(user(QStringLiteral("y1")));
    KXOrganize org;
    org.setID(QStringLiteral("o"));
    context.addOrg(org);
    KXSession session;
    session.setID(QStringLiteral("s"));
    KXSession *stored = context.addSession(session);

    // Four additions give two events. No loop runs before this check, so the events must arrive
    // within addUser itself. Each carries the user's id, with the list's name as its info string.
    QCOMPARE(events.types(), (QList<uint>{KXPlatformEvent::UserAdded, KXPlatformEvent::UserAdded}));
    QCOMPARE(events.events().first().second.getID(), QStringLiteral("x1"));
    QCOMPARE(events.events().first().second.getInfoString(), QStringLiteral("users"));
    // The list holds the very pointer that addSession returned, not a copy.
    QCOMPARE(context.getSpecificList(QStringLiteral("sessions")), QList<void *>{stored});

    // The filter result is kept apart and read through getSpecificFilterList; of x1 and y1 only y1
    // matches. An unknown list name gives false here and an empty list below.
    QVERIFY(context.filterSpecificList(QStringLiteral("users"), {{QStringLiteral("prefix"), QStringLiteral("y")}}));
    QCOMPARE(context.getSpecificFilterList(QStringLiteral("users")).size(), 1);
    QVERIFY(!context.filterSpecificList(QStringLiteral("nope"), {}));
    QVERIFY(context.getSpecificList(QStringLiteral("nope")).isEmpty());
}

// Adding a message under a known id merges it into the stored one. Along the way the case shows
// that a session accepts a last message only once the stored message has a suitable send status.
void tst_KXContext::mergingAKnownMessage()
{
    KXContext context;
    KXSession session;
    session.setID(QStringLiteral("s"));
    KXSession *stored = context.addSession(session);

    KXMessage message;
    message.setID(QStringLiteral("m"));
    message.setSessionId(QStringLiteral("s"));
    message.setTime(100);
    context.addMessge(message);
    QVERIFY(!stored->getLastMessage());

    KXMessage again;
    again.setID(QStringLiteral("m"));
    again.setSessionId(QStringLiteral("s"));
    again.setTime(200);
    again.setRoommates(QStringLiteral("a,b"));
    again.setSendStatus(KXMessage::SendStatus(2));
    context.addMessge(again);
    KXMessage *merged = context.getMessage(QStringLiteral("s"), QStringLiteral("m"));
    QCOMPARE(merged->getTime(), quint64(200));
    QCOMPARE(merged->roommates(), QStringLiteral("a,b"));
    // The status is not merged, so the message is not yet the last one.
    QVERIFY(!stored->getLastMessage());

    // Set on the stored object itself, since the merge leaves the status alone. Adding the message
    // once more then makes that same object the session's last message.
    merged->setSendStatus(KXMessage::SendStatus(2));
    context.addMessge(again);
    QCOMPARE(stored->getLastMessage(), merged);

    KXMessage elsewhere;
    elsewhere.setID(QStringLiteral("z"));
    elsewhere.setSessionId(QStringLiteral("unknown"));
    // No session "unknown" exists, and this store does not make one for the message, so nothing is
    // filed.
    context.addMessge(elsewhere);
    QVERIFY(context.getMessageList(QStringLiteral("unknown")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_KXContext)
#include "tst_KXContext.moc"
