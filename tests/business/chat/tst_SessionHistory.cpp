/*
 * Merges lists of server chat records into sessions and trims the stored history, then compares
 * the session in memory with what reached the store. The cases share one platform, one store and
 * one event recorder, set up once in initTestCase. Rooms live on in the context between cases, so
 * a case picks a room name of its own unless it builds on an earlier one, as
 * mergeAgainSavesNothingNew does.
 */
#include "business/chat/SessionHistory.h"

#include "business/api/MsgRecordsBody.h"
#include "business/chat/ChatSession.h"
#include "business/services/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The id fills both %1 places of the JSON body, the message key and the text, so "m-0004" yields
// the text "t m-0004". The sender is a full address; after the merge only "200" remains as the
// sender id.
MsgRecord record(const QString &id, qint64 time, const QString &sender = QStringLiteral("200@kx.test"))
{
    MsgRecord r;
    r.timePeg = time;
    r.sengderJid = sender;
    r.roommates = QStringLiteral(",100,200");
    r.body = QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"%1\",\"content\":{\"text\":\"t %1\"},"
                            "\"user\":{\"nick\":\"小李\"}}").arg(id);
    return r;
}

// Ids are padded to four digits and times rise by one second, so the order by id is also the order
// by time: prefix "m" with count 5 gives m-0000 to m-0004, the last being the newest.
MsgRecordsBody records(const QString &prefix, int count, qint64 firstTime = 1700000000000)
{
    MsgRecordsBody body;
    for (int i = 0; i < count; ++i)
        body.msgList << record(QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')), firstTime + i * 1000);
    return body;
}

} // namespace

class tst_SessionHistory : public QObject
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

private:
    ChatSession *room(const QString &name);

    QTemporaryDir m_dir;
    KXSqliteHistoryStore *m_store = nullptr;
    KXEventRecorder m_events;
};

void tst_SessionHistory::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("history.db")));
    // The platform and ISessionHistoryStore get the same object, so m_store shows the cases what
    // was written through either of them.
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    KXPlatform::instance()->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    ISessionHistoryStore::install(m_store);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
}

// Callers must work with the pointer the context returns, because the local session ends with this
// function. The cast relies on the context holding ChatSession objects.
ChatSession *tst_SessionHistory::room(const QString &name)
{
    ChatSession session;
    session.setID(QStringLiteral("tev_1_%1@muc.kx.test").arg(name));
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

void tst_SessionHistory::mergeIntoContextSession()
{
    ChatSession *session = room(QStringLiteral("merge"));
    // The third argument asks for saving, the fourth for an announcement. mergeAnnouncesWhenAsked
    // passes the opposite pair and finds the store empty.
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    const QList<KXMessage *> messages = session->getSortedMessages();
    QCOMPARE(messages.size(), 5);
    QCOMPARE(messages.first()->getSenderId(), QStringLiteral("200"));
    QCOMPARE(messages.first()->getSendStatus(), KXMessage::Sent);
    QCOMPARE(messages.first()->roommates(), QStringLiteral(",100,200"));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 5);
    // The description is built from the newest record: the nick in its body and its text, here of
    // m-0004.
    QCOMPARE(session->lastMsgDesc(), QStringLiteral("【新消息】小李：t m-0004"));
}

// Needs the room and the five messages left by mergeIntoContextSession, so that slot has to stay
// declared before this one.
void tst_SessionHistory::mergeAgainSavesNothingNew()
{
    ChatSession *session = ChatSession::getSession(QStringLiteral("tev_1_merge@muc.kx.test"));
    const int saves = m_store->messageSaves();
    // Emptied first, so the last check proves that a merge sets the description even when it
    // brings no new message.
    session->setLastMsgDesc(QString());
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    QCOMPARE(m_store->messageSaves(), saves);
    QCOMPARE(session->getMsgList().size(), 5);
    QVERIFY(!session->lastMsgDesc().isEmpty());
}

void tst_SessionHistory::mergeAnnouncesWhenAsked()
{
    ChatSession *session = room(QStringLiteral("notify"));
    m_events.clear();
    mergeServerMessages(session, records(QStringLiteral("n"), 2), false, true);
    // Two messages give a single event: the announcement is made per merge, not per message. The
    // wait lets the event arrive through the event loop.
    QTRY_COMPARE(m_events.count(21), 1);
    QCOMPARE(m_store->storedMessageIds(session->getID()), QStringList());
}

// A session the context doesn't know takes the messages in memory only. Although saving is asked
// for, nothing is stored, and the merge doesn't add the session to the context.
void tst_SessionHistory::mergeIntoLooseSession()
{
    ChatSession loose;
    loose.setID(QStringLiteral("tev_1_loose@muc.kx.test"));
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
    body.msgList[0].body = QStringLiteral("{not json");
    // Must be set before the merge that logs the warning. Qt Test also fails the case when the
    // expected warning doesn't come, so this checks the logging too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
    mergeServerMessages(session, body, true, false);
    QCOMPARE(session->getMsgList().size(), 1);
}

// The rows place the limit for rewriting above 85 and at no more than 95 messages; a rewrite then
// keeps 100 at most.
void tst_SessionHistory::trim_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("rewritten");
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
    QCOMPARE(trimStoredHistory(session), rewritten);
    const QStringList ids = m_store->storedMessageIds(session->getID());
    QCOMPARE(ids.size(), stored);
    QCOMPARE(ids.last(), QStringLiteral("t%1-%2").arg(count).arg(count - 1, 4, 10, QLatin1Char('0')));
    // The oldest messages are the ones dropped: with 130 merged and 100 stored, the ids run from
    // t130-0030 to t130-0129.
    QCOMPARE(ids.first(), QStringLiteral("t%1-%2").arg(count).arg(count - stored, 4, 10, QLatin1Char('0')));
    QCOMPARE(session->getMsgList().size(), count); // memory keeps them until the next run
}

void tst_SessionHistory::failedTrimKeepsStore()
{
    ChatSession *session = room(QStringLiteral("trimfail"));
    mergeServerMessages(session, records(QStringLiteral("f"), 120), true, false);
    // The store fails partway through the replacement. All 120 messages must still be there
    // afterwards, so a replacement has to take effect whole or not at all.
    m_store->failNextReplaceAfter(10);
    QVERIFY(!trimStoredHistory(session));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 120);
}

QTEST_GUILESS_MAIN(tst_SessionHistory)
#include "tst_SessionHistory.moc"
