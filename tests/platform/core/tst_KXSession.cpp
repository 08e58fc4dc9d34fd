/*
 * Checks KXSession: its room type, members and admins, which message counts as the last one, the
 * order of its messages, and copying and saving. addMessage() puts an object of its own into the
 * session, reached by id through getMessage(), but this object shares its parameters with the
 * message passed in, so a change through either shows in both. Some tests use this to change a
 * message without the session being told. Tests that add messages call clearMessages() before they
 * finish.
 */
#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"

#include <QtTest>

namespace {

// The defaults give a sent and shown message, the kind that can become the session's last message;
// lastMessageRule() varies both.
KXMessage makeMessage(const QString &id, quint64 time, KXMessage::SendStatus status = KXMessage::Sent,
                      bool shown = true)
{
    KXMessage message;
    message.setID(id);
    message.setTime(time);
    message.setSendStatus(status);
    message.setIsShow(shown);
    return message;
}

void setCreateTime(KXMessage &message, const QString &text)
{
    if (!text.isNull())
        message.setExtendParam(QStringLiteral("msg_map"), QVariantMap{{QStringLiteral("createTime"), text}},
                               QStringLiteral("business"));
}

} // namespace

class tst_KXSession : public QObject
{
    Q_OBJECT
private slots:
    void newSession();
    void typeIsAlwaysRoom();
    void membersAndAdmins();
    void lastMessageRule_data();
    void lastMessageRule();
    void sessionMessageSharesParams();
    void latestMessageOrder_data();
    void latestMessageOrder();
    void keptOrder_data();
    void keptOrder();
    void copyMakesNewMessages();
    void copyFromSharingSession();
    void membersRoundTrip();
};

void tst_KXSession::newSession()
{
    KXSession session;
    QCOMPARE(session.getValueType(), 2u);
    QCOMPARE(session.getState(), KXSessionIdle);
    QCOMPARE(session.getTempParam(QStringLiteral("session_state")), QVariant(0));
    QCOMPARE(session.getLastMessage(), nullptr);
    QCOMPARE(session.getLatestMessage(), nullptr);
    QCOMPARE(session.getMessage(QStringLiteral("none")), nullptr);
    QVERIFY(!session.isLocalMsgLoad());

    session.setState(KXSessionPending);
    session.setLocalMsgLoad(true);
    QCOMPARE(session.getState(), KXSessionPending);
    QVERIFY(session.isLocalMsgLoad());
    const QVariantMap map = session.toMap();
    // State and load flag are temporary parameters, and toMap() leaves them out, so they do not
    // reach a session loaded from the map.
    QVERIFY(!map.contains(QStringLiteral("temp_session_state")));
    QVERIFY(!map.contains(QStringLiteral("temp_isLocalMsgLoad")));
}

void tst_KXSession::typeIsAlwaysRoom()
{
    KXSession session;
    session.setType(KXSessionChat);
    QCOMPARE(session.getType(), KXSessionRoom);
    QCOMPARE(session.toMap().value(QStringLiteral("session_type")), QVariant(1));
}

void tst_KXSession::membersAndAdmins()
{
    KXSession session;
    // addUser() drops the null id, trv, trv@trv and the second a, so of five calls one member is
    // left.
    for (const QString &id : {QString(), QStringLiteral("trv"), QStringLiteral("trv@trv"), QStringLiteral("a"),
                              QStringLiteral("a")})
        session.addUser(id);
    QCOMPARE(session.members(), QList<QString>{QStringLiteral("a")});

    // addAdmin() does take trv, which addUser() refuses. hasUser() finds it among the admins, and
    // removeUser() below clears it from there as well.
    session.addAdmin(QStringLiteral("trv"));
    QCOMPARE(session.members(), QList<QString>{QStringLiteral("a")});
    QCOMPARE(session.admins(), QList<QString>{QStringLiteral("trv")});
    QVERIFY(session.hasUser(QStringLiteral("trv")));

    session.removeUser(QStringLiteral("trv"));
    QVERIFY(!session.hasUser(QStringLiteral("trv")));
    session.clearUsers();
    QVERIFY(session.members().isEmpty());
}

void tst_KXSession::lastMessageRule_data()
{
    QTest::addColumn<quint64>("time");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("replaces");

    // The old message has time 100, and only a strictly greater time replaces it.
    QTest::newRow("equal time keeps the old one") << quint64(100) << 2 << true << false;
    QTest::newRow("later time replaces") << quint64(101) << 2 << true << true;
    QTest::newRow("earlier time keeps") << quint64(99) << 2 << true << false;
    QTest::newRow("being sent never replaces") << quint64(101) << 0 << true << false;
    QTest::newRow("failed never replaces") << quint64(101) << 1 << true << false;
    QTest::newRow("hidden never replaces") << quint64(101) << 2 << false << false;
}

void tst_KXSession::lastMessageRule()
{
    QFETCH(quint64, time);
    QFETCH(int, status);
    QFETCH(bool, shown);
    QFETCH(bool, replaces);

    KXSession session;
    session.addMessage(makeMessage(QStringLiteral("old"), 100));
    KXMessage *old = session.getMessage(QStringLiteral("old"));
    QCOMPARE(session.getLastMessage(), old);

    session.addMessage(makeMessage(QStringLiteral("new"), time, KXMessage::SendStatus(status), shown));
    KXMessage *added = session.getMessage(QStringLiteral("new"));
    QCOMPARE(session.getLastMessage(), replaces ? added : old);
    QCOMPARE(session.getLastTime(), replaces ? time : quint64(100));

    session.clearMessages();
    QCOMPARE(session.getLastMessage(), nullptr);
    QCOMPARE(session.getMessage(QStringLiteral("old")), nullptr);
}

void tst_KXSession::sessionMessageSharesParams()
{
    KXSession session;
    KXMessage message = makeMessage(QStringLiteral("m"), 5, KXMessage::Sending);
    session.addMessage(message);
    QCOMPARE(session.getLastMessage(), nullptr);

    message.setSendStatus(KXMessage::Sent);
    QCOMPARE(session.getMessage(QStringLiteral("m"))->getSendStatus(), KXMessage::Sent);
    session.clearMessages();
}

void tst_KXSession::latestMessageOrder_data()
{
    QTest::addColumn<quint64>("timeA");
    QTest::addColumn<QString>("createA");
    QTest::addColumn<quint64>("timeB");
    QTest::addColumn<QString>("createB");
    QTest::addColumn<QString>("first");

    const QString day1 = QStringLiteral("2020-01-01 08:00:00");
    const QString day2 = QStringLiteral("2020-01-02 08:00:00");
    // Message a wins with 99 against 100 although it was created a day later: createTime counts
    // only when times are equal.
    QTest::newRow("smaller time first") << quint64(99) << day2 << quint64(100) << day1 << "a";
    QTest::newRow("equal times: earlier createTime") << quint64(100) << day2 << quint64(100) << day1 << "b";
    QTest::newRow("equal times: missing sorts last") << quint64(100) << QString() << quint64(100) << day2 << "b";
    // The slashes do not match the form of day1 and day2. Read as a date it would come before day2
    // and put a first; as unreadable it is treated like a missing one.
    QTest::newRow("equal times: unreadable sorts last")
        << quint64(100) << QStringLiteral("2020/01/01") << quint64(100) << day2 << "b";
}

void tst_KXSession::latestMessageOrder()
{
    QFETCH(quint64, timeA);
    QFETCH(QString, createA);
    QFETCH(quint64, timeB);
    QFETCH(QString, createB);
    QFETCH(QString, first);

    KXMessage a = makeMessage(QStringLiteral("a"), timeA);
    setCreateTime(a, createA);
    KXMessage b = makeMessage(QStringLiteral("b"), timeB);
    setCreateTime(b, createB);

    KXSession session;
    session.batchMessage({{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
    QCOMPARE(session.getMsgList().size(), 2);
    // getLatestMessage() returns the message at the front of the order, the one with the smallest
    // time, not the newest.
    QCOMPARE(session.getLatestMessage()->getID(), first);
    session.clearMessages();
}

void tst_KXSession::keptOrder_data()
{
    // Steps: "add <id> <time>", "read", "time <id> <time>" and "created <id>"
    // (changed through another object sharing the message's parameters),
    // "replace <id> <time>", "clear", "copy" (the session takes over a copy
    // of itself).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("added in time order") << QStringList{"add a 1", "add b 2", "add c 3"} << QStringList{"a", "b", "c"};
    QTest::newRow("added out of order") << QStringList{"add c 3", "add a 1", "add b 2"} << QStringList{"a", "b", "c"};
    // The read puts b and d in order; a, c and e then have to go before, between and after them.
    QTest::newRow("older page after a read")
        << QStringList{"add b 2", "add d 4", "read", "add a 1", "add c 3", "add e 5"}
        << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("time changed after a read")
        << QStringList{"add a 1", "add b 2", "add c 3", "read", "time a 5"} << QStringList{"b", "c", "a"};
    // c has been ordered at 4 when b is waiting to be merged. Moved to 1, it must go to the front,
    // so merging b into the old order a, c would be wrong.
    QTest::newRow("time changed before a merge")
        << QStringList{"add a 2", "add c 4", "read", "add b 3", "time c 1"} << QStringList{"c", "a", "b"};
    QTest::newRow("creation time breaks a tie")
        << QStringList{"add a 5", "add b 5", "read", "created b"} << QStringList{"b", "a"};
    // The old a must leave the order with its time of 1, and the new one goes behind b with 3.
    QTest::newRow("replaced under its id")
        << QStringList{"add a 1", "add b 2", "read", "replace a 3"} << QStringList{"b", "a"};
    QTest::newRow("cleared") << QStringList{"add a 1", "read", "clear", "add b 2"} << QStringList{"b"};
    QTest::newRow("copied session")
        << QStringList{"add c 3", "add a 1", "read", "copy", "add b 2"} << QStringList{"a", "b", "c"};
}

// Runs the steps on one session, then compares the ids from sortedMessages() with the expected
// order. In a step, the second word is the id and the third the time.
void tst_KXSession::keptOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, order);

    KXSession session;
    QList<KXMessage *> replaced; // a replaced message stays alive: the test deletes it
    for (const QString &step : steps) {
        const QStringList word = step.split(QLatin1Char(' '));
        if (word[0] == QLatin1String("add")) {
            session.addMessage(makeMessage(word[1], word[2].toULongLong()));
        } else if (word[0] == QLatin1String("read")) {
            // Reading here makes later steps start from an order already built, which is where a
            // stale one would show.
            QCOMPARE(session.sortedMessages().size(), session.getMsgList().size());
        } else if (word[0] == QLatin1String("time")) {
            // The copy shares the parameters of the session's message, so setTime() changes its
            // time without a call to the session.
            KXMessage sharing(*session.getMessage(word[1]));
            sharing.setTime(word[2].toULongLong());
        } else if (word[0] == QLatin1String("created")) {
            KXMessage sharing(*session.getMessage(word[1]));
            setCreateTime(sharing, QStringLiteral("2020-01-01 08:00:00"));
        } else if (word[0] == QLatin1String("replace")) {
            // The pointer has to be fetched first: after addMessage() the id leads to the new
            // message and the old one is out of reach.
            replaced << session.getMessage(word[1]);
            session.addMessage(makeMessage(word[1], word[2].toULongLong()));
        } else if (word[0] == QLatin1String("clear")) {
            session.clearMessages();
        } else if (word[0] == QLatin1String("copy")) {
            KXSession copied;
            // Assignment makes new message objects, so the session can be cleared before it takes
            // them back, and the copy can be cleared after.
            copied = session;
            session.clearMessages();
            session = copied;
            copied.clearMessages();
        }
    }
    const QList<KXMessage *> sorted = session.sortedMessages();
    QStringList ids;
    for (KXMessage *message : sorted) {
        // The order must hold the session's present objects; a pointer to a replaced message or to
        // one from before the copy would fail here.
        QCOMPARE(session.getMessage(message->getID()), message);
        ids << message->getID();
    }
    QCOMPARE(ids, order);
    session.clearMessages();
    qDeleteAll(replaced);
}

void tst_KXSession::copyMakesNewMessages()
{
    KXSession source;
    source.setID(QStringLiteral("room"));
    source.addUser(QStringLiteral("u1"));
    source.setSelf(1);
    source.addMessage(makeMessage(QStringLiteral("m1"), 10));
    QVERIFY(source.getLastMessage());

    KXSession target;
    // self is the target's own value and outlasts the assignment, while its member gone is
    // replaced by u1.
    target.setSelf(7);
    target.addUser(QStringLiteral("gone"));
    target = source;

    QCOMPARE(target.getID(), QStringLiteral("room"));
    // The source has a last message, but assignment does not carry it over, even though m1 itself
    // is copied.
    QCOMPARE(target.getLastMessage(), nullptr);
    QCOMPARE(target.members(), QList<QString>{QStringLiteral("u1")});
    QCOMPARE(target.self(), 7);
    KXMessage *copied = target.getMessage(QStringLiteral("m1"));
    KXMessage *original = source.getMessage(QStringLiteral("m1"));
    QVERIFY(copied && copied != original);
    original->setBody(QStringLiteral("shared"));
    QCOMPARE(copied->getBody(), QStringLiteral("shared"));

    source.clearMessages();
    target.clearMessages();
}

void tst_KXSession::copyFromSharingSession()
{
    KXSession session;
    session.setID(QStringLiteral("r1"));
    session.setName(QStringLiteral("name"));
    session.addUser(QStringLiteral("u"));
    const KXSession sharing(session); // same parameter map

    // Source and target use one parameter map here. Emptying the target before reading the source
    // would wipe both, so id, name and members are checked afterwards.
    session = sharing;
    QCOMPARE(session.getID(), QStringLiteral("r1"));
    QCOMPARE(session.getName(), QStringLiteral("name"));
    QCOMPARE(sharing.getName(), QStringLiteral("name"));
    QCOMPARE(session.members(), QList<QString>{QStringLiteral("u")});

    session = session;
    QCOMPARE(session.getName(), QStringLiteral("name"));
}

void tst_KXSession::membersRoundTrip()
{
    KXSession session;
    session.setID(QStringLiteral("r2"));
    session.addUser(QStringLiteral("a"));
    session.addUser(QStringLiteral("b"));
    session.addAdmin(QStringLiteral("b"));
    session.setOwner(QStringLiteral("b"));
    session.setLastTime(123);

    const QVariantMap map = session.toMap();
    // toMap() must not leave the member list behind in the session's own parameters; it belongs
    // only in the map it returns.
    QVERIFY(!session.containsExtendParam(QStringLiteral("m_members"), QStringLiteral("business")));
    QCOMPARE(map.value(QStringLiteral("owner")), QVariant(QStringLiteral("b")));
    QCOMPARE(map.value(QStringLiteral("last_time")).toULongLong(), quint64(123));

    KXSession loaded;
    loaded.loadMap(map);
    QCOMPARE(loaded.getID(), QStringLiteral("r2"));
    QCOMPARE(loaded.members(), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(loaded.admins(), QList<QString>{QStringLiteral("b")});
    QCOMPARE(loaded.getOwner(), QStringLiteral("b"));
    // After loading, the lists are reached through members() and admins(), and the entries they
    // came from are gone from the business parameters.
    QVERIFY(!loaded.getExtendParams(QStringLiteral("business")).contains(QStringLiteral("m_members")));
    QVERIFY(!loaded.getExtendParams(QStringLiteral("business")).contains(QStringLiteral("m_admins")));

    // Without members or admins the keys must be missing altogether, or a later load could bring
    // back the removed ones.
    session.clearUsers();
    const QString extend = session.toMap().value(QStringLiteral("extendParam")).toString();
    QVERIFY(!extend.contains(QStringLiteral("m_members")));
    QVERIFY(!extend.contains(QStringLiteral("m_admins")));
}

QTEST_MAIN(tst_KXSession)
#include "tst_KXSession.moc"
