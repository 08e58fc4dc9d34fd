/*
 * Checks how server message records end up in a session and its store, how the stored history is
 * kept bounded, and what the history requests send. Generated records are either merged directly
 * or wrapped into a reply that the fake server hands to the fetching functions. Event 21 is the
 * sign that a session was announced, so tests clear the recorded events before the step whose
 * announcements they count. The context and store are shared by the whole run, and one test
 * deliberately continues with the session the test before it filled.
 */
#include "business/conversation/SessionHistory.h"

#include "business/api/records/MsgRecordsBody.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/business/conversation/KXSessionHistoryTestRig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

namespace {

MsgRecord record(const QString &id, qint64 time, const QString &sender = QStringLiteral("200@kx.test"))
{
    MsgRecord r;
    r.timePeg = time;
    r.sengderJid = sender;
    r.roommates = QStringLiteral(",100,200");
    // The body is JSON text, and both %1 places take the same id, so message "m-0004" has the text
    // "t m-0004". The id goes in unescaped and must not contain quotes or backslashes.
    r.body = QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"%1\",\"content\":{\"text\":\"t %1\"},"
                            "\"user\":{\"nick\":\"小李\"}}").arg(id);
    return r;
}

MsgRecordsBody records(const QString &prefix, int count, qint64 firstTime = 1700000000000)
{
    MsgRecordsBody body;
    // Messages lie one second apart and their numbers are padded to four digits, so the order of
    // the ids equals the order in time: a count of 5 gives "m-0000" to "m-0004", the last one 4000
    // ms after the first.
    for (int i = 0; i < count; ++i)
        body.msgList << record(QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')), firstTime + i * 1000);
    return body;
}

// A room-message reply of the server carrying body.
QString messagesReply(const MsgRecordsBody &body)
{
    // Uses the field names of the record type, spelling included, and passes each body on as a
    // string, so the message JSON stays nested as text.
    QJsonArray list;
    for (const MsgRecord &r : body.msgList)
        list.append(QJsonObject{{QStringLiteral("timePeg"), r.timePeg},
                                {QStringLiteral("sengderJid"), r.sengderJid},
                                {QStringLiteral("roommates"), r.roommates},
                                {QStringLiteral("body"), r.body}});
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("msgList"), list}});
}

} // namespace

// A room's history: server records merged into sessions, the bounded store,
// and the history requests to the server.
class tst_SessionHistory : public QObject, private KXSessionHistoryTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeIntoContextSession();
    void mergeAgainSavesNothingNew();
    void mergeAnnouncesWhenAsked();
    void mergeIntoLooseSession();
    void malformedRecordDropped();
    void trim_data();
    void trim();
    void failedTrimKeepsStore();
    void historyFetchedOncePerRun_data();
    void historyFetchedOncePerRun();
    void serverHistory_data();
    void serverHistory();
    void serverHistoryPage();
    void historyMergeWhileReading();
};

void tst_SessionHistory::initTestCase()
{
    setUp();
}

void tst_SessionHistory::mergeIntoContextSession()
{
    ChatSession *session = room(QStringLiteral("merge"));
    // The first flag asks for the messages to be stored, the second for the session to be
    // announced; mergeAnnouncesWhenAsked() uses the opposite pair.
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    const QList<KXMessage *> messages = session->getSortedMessages();
    QCOMPARE(messages.size(), 5);
    QCOMPARE(messages.first()->getSenderId(), QStringLiteral("200"));
    QCOMPARE(messages.first()->getSendStatus(), KXMessage::Sent);
    QCOMPARE(messages.first()->roommates(), QStringLiteral(",100,200"));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 5);
    // The description comes from the newest record, number 4 of 0 to 4, and combines the sender's
    // nick with the text.
    QCOMPARE(session->lastMsgDesc(), QStringLiteral("【新消息】小李：t m-0004"));
}

void tst_SessionHistory::mergeAgainSavesNothingNew()
{
    // Takes up the session that mergeIntoContextSession() filled, so that test has to run first.
    ChatSession *session = ChatSession::getSession(QStringLiteral("tev_1_merge@muc.kx.test"));
    const int saves = m_store->messageSaves();
    // Emptied so that the last check can tell a description set by this merge from the one left by
    // the first merge.
    session->setLastMsgDesc(QString());
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    // Merging the same five records again must recognise them by id: no further save and still
    // five messages.
    QCOMPARE(m_store->messageSaves(), saves);
    QCOMPARE(session->getMsgList().size(), 5);
    QVERIFY(!session->lastMsgDesc().isEmpty());
}

void tst_SessionHistory::mergeAnnouncesWhenAsked()
{
    ChatSession *session = room(QStringLiteral("notify"));
    m_events.clear();
    mergeServerMessages(session, records(QStringLiteral("n"), 2), false, true);
    QTRY_COMPARE(m_events.count(21), 1);
    // Without the storing flag the messages live only in memory, even though the session is filed
    // in the context.
    QCOMPARE(m_store->storedMessageIds(session->getID()), QStringList());
}

void tst_SessionHistory::mergeIntoLooseSession()
{
    ChatSession loose;
    loose.setID(QStringLiteral("tev_1_loose@muc.kx.test"));
    // Storing is asked for, but the session isn't filed in the context: the messages are merged
    // into it, while nothing is written and the session doesn't get filed as a side effect.
    mergeServerMessages(&loose, records(QStringLiteral("l"), 3), true, false);
    QCOMPARE(loose.getMsgList().size(), 3);
    QVERIFY(!ChatSession::getSession(loose.getID()));
    QCOMPARE(m_store->storedMessageIds(loose.getID()), QStringList());
    loose.clearMessages();
}

void tst_SessionHistory::malformedRecordDropped()
{
    ChatSession *session = room(QStringLiteral("malformed"));
    MsgRecordsBody body = records(QStringLiteral("x"), 2);
    // Only the first of two records is broken, so the one message left shows that a bad record is
    // skipped without stopping the rest.
    body.msgList[0].body = QStringLiteral("{not json");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
    mergeServerMessages(session, body, true, false);
    QCOMPARE(session->getMsgList().size(), 1);
}

void tst_SessionHistory::trim_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("rewritten");
    // The rows pin three outcomes: 85 messages are not touched, 95 are written anew though none is
    // dropped, and 130 are cut to the newest 100.
    QTest::newRow("85 kept as is") << 85 << 85 << false;
    QTest::newRow("95 rewritten whole") << 95 << 95 << true;
    QTest::newRow("130 bounded to 100") << 130 << 100 << true;
}

void tst_SessionHistory::trim()
{
    QFETCH(int, count);
    QFETCH(int, stored);
    QFETCH(bool, rewritten);
    ChatSession *session = room(QStringLiteral("trim%1").arg(count));
    mergeServerMessages(session, records(QStringLiteral("t%1").arg(count), count), true, false);
    // The return value says whether the store was rewritten, not whether messages were dropped: it
    // is true for 95, where all of them remain.
    QCOMPARE(trimStoredHistory(session), rewritten);
    const QStringList ids = m_store->storedMessageIds(session->getID());
    QCOMPARE(ids.size(), stored);
    QCOMPARE(ids.last(), QStringLiteral("t%1-%2").arg(count).arg(count - 1, 4, 10, QLatin1Char('0')));
    // The oldest messages are the ones to go: with 130 merged and 100 kept, the first id left is
    // "t130-0030" and the last "t130-0129".
    QCOMPARE(ids.first(), QStringLiteral("t%1-%2").arg(count).arg(count - stored, 4, 10, QLatin1Char('0')));
    QCOMPARE(session->getMsgList().size(), count); // memory keeps them until the next run
}

void tst_SessionHistory::failedTrimKeepsStore()
{
    ChatSession *session = room(QStringLiteral("trimfail"));
    mergeServerMessages(session, records(QStringLiteral("f"), 120), true, false);
    // 120 messages are above the bound, so the trim does try to replace them, and the store fails
    // partway. All 120 must still be there, which means the replacement takes effect as a whole or
    // not at all.
    m_store->failNextReplaceAfter(10);
    QVERIFY(!trimStoredHistory(session));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 120);
}

void tst_SessionHistory::historyFetchedOncePerRun_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("read: not again") << true;
    QTest::newRow("failed: read again at the next load") << false;
}

void tst_SessionHistory::historyFetchedOncePerRun()
{
    QFETCH(bool, answered);
    // A failing check returns from the test at once, so the route is put back by a guard that runs
    // on every way out.
    const auto restore = qScopeGuard([this] { m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, kFailed); });
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                            answered ? messagesReply(records(QStringLiteral("o"), 2)) : kFailed));
    ChatSession *session = room(QStringLiteral("once%1").arg(answered));
    m_events.clear();
    QList<WriteVerdict> told;
    loadServerHistoryAsync(session, 30, [&told](const WriteVerdict &answer) { told << answer; });
    // The flag is set as soon as the load starts, before any reply, so that another load in the
    // meantime isn't started.
    QVERIFY(session->isHistoryLoad());
    QTRY_COMPARE(m_events.count(21), 1); // announced even when the request fails
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().isAgreed(), answered);
    // A failed request takes the flag back, which is what allows the next load to ask again.
    QCOMPARE(session->isHistoryLoad(), answered);
    loadServerHistoryAsync(session, 30);
    // If the history was read, the count expected below is already 1. A wrongly repeated request
    // must get the chance to announce itself first, or the check would pass too early.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::processEvents();
    QTRY_COMPARE(m_events.count(21), answered ? 1 : 2);
    // The second load was given no callback, and the first one's must not be called again, so one
    // verdict remains even when the request was repeated.
    QCOMPARE(told.size(), 1);
}

void tst_SessionHistory::serverHistory_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("reply merged") << true;
    QTest::newRow("failed reply") << false;
}

// The newest messages of the room, merged and stored; the session is
// announced whether or not the request succeeded.
void tst_SessionHistory::serverHistory()
{
    QFETCH(bool, answered);
    ChatSession *session = room(QStringLiteral("server%1").arg(answered));
    // This older message, dated well before the reply's records, must survive the fetch: a good
    // reply gives 1 + 3 = 4 messages, a failed one leaves 1.
    mergeServerMessages(session, records(QStringLiteral("h%1old").arg(answered), 1, 1600000000000), true, false);
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                            answered ? messagesReply(records(QStringLiteral("h%1").arg(answered), 3)) : kFailed));
    QVERIFY(m_fake.reset());
    m_events.clear();

    fetchServerHistory(session->getID(), 30);

    QTRY_COMPARE(m_events.count(21), 1);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kMessagesPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("ownerBuId")).toString(), QStringLiteral("100"));
    QCOMPARE(sent.first().value(QStringLiteral("size")).toInt(), 30);
    // Asking for the newest first makes the limit of 30 cover the latest messages and not the
    // start of the room.
    QCOMPARE(sent.first().value(QStringLiteral("orderMode")).toString(), QStringLiteral("desc"));
    const int expected = answered ? 4 : 1;
    QCOMPARE(session->getSortedMessages().size(), expected);
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), expected);
    // The bool is written as 1 in the prefix, so the reply's records are "h1-0000" to "h1-0002",
    // and the newest of them has to be last in the store.
    if (answered)
        QCOMPARE(m_store->storedMessageIds(session->getID()).last(), QStringLiteral("h1-0002"));
}

// One day of the room, oldest first, merged without storing when asked.
void tst_SessionHistory::serverHistoryPage()
{
    ChatSession *session = room(QStringLiteral("page"));
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, messagesReply(records(QStringLiteral("p"), 2))));
    QVERIFY(m_fake.reset());

    bool merged = false;
    // The false keeps the page out of the store, the first lambda supplies the session to merge
    // into, and the second reports that the merge is over.
    fetchServerHistoryPage(session->getID(), QDate(2026, 1, 5), false, [session] { return session; },
                           [&merged](const WriteVerdict &) { merged = true; });
    QTRY_VERIFY(merged);

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kMessagesPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("day")).toString(), QStringLiteral("2026-01-05"));
    QCOMPARE(sent.first().value(QStringLiteral("orderMode")).toString(), QStringLiteral("asc"));
    QCOMPARE(session->getMsgList().size(), 2);
    QCOMPARE(m_store->storedMessageIds(session->getID()), QStringList());
}

// The room's history merges again and again while this thread reads the
// sorted messages, as painting does (for the sanitizer build).
void tst_SessionHistory::historyMergeWhileReading()
{
    ChatSession *session = room(QStringLiteral("readhistory"));
    const QString id = session->getID();
    m_events.clear();
    int reads = 0;
    for (int round = 0; round < 10; ++round) {
        // Each round brings 20 new messages: the ids carry the round number, and the times start
        // 100 seconds later while a round spans only 19, so rounds never overlap.
        QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                                messagesReply(records(QStringLiteral("r%1").arg(round), 20, 1700000000000 + round * 100000))));
        fetchServerHistory(id, 30);
        // The events are not cleared between rounds, so their count grows by one with each fetch
        // and round + 1 marks the end of the current one.
        QVERIFY(readUntil([this, round] { return m_events.count(21) == round + 1; }, [&] {
            for (KXMessage *message : ChatSession::getSession(id)->getSortedMessages())
                reads += message->getID().isEmpty() ? 0 : 1;
        }));
    }
    // Shows that messages really were read while the merges went on.
    QVERIFY(reads > 0);
    QVERIFY(session->getSortedMessages().size() >= 100);
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, kFailed));
}

QTEST_GUILESS_MAIN(tst_SessionHistory)
#include "tst_SessionHistory.moc"
