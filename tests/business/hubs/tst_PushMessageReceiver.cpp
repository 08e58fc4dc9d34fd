/*
 * Checks what becomes of a pushed notice after it is filed in the context: the signal, the session
 * row and its unread count, the store, the sound and the acknowledgement request. Notices are
 * filed from a second thread, and the test waits for messageReceived before it looks at the
 * results. The context, the store and the fake service are shared by the slots, so what one slot
 * files is still there for the next; slots therefore use keys of their own, compare with a count
 * taken earlier or reset the fake.
 */
#include "business/hubs/PushMessageReceiver.h"

#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/SoundPlayer.h"
#include "business/services/BeiJingTime.h"
#include "business/stores/DefaultPersistenceService.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Tag under which the map is written and read back; both sides have to pass the same one.
const QString kBusiness = QStringLiteral("business");
const QString kNoSound = QStringLiteral("(nothing asked for)");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A notice as the platform files it: the service's map under "msg_map".
KXMessage notice(const QString &id, const QString &seq, const QString &busiType, int noticeType,
                 const QString &distinct, const QString &title, const QDateTime &created)
{
    // Without a key the entry is left out altogether, not sent empty; such a notice replaces no
    // other.
    QVariantMap params;
    if (!distinct.isEmpty())
        params.insert(QStringLiteral("distinct"), distinct);
    const QVariantMap map{{"seq", seq}, {"busiType", busiType}, {"noticeType", noticeType}, {"title", title},
                          {"params", params}, {"createTime", created}};
    KXMessage message;
    message.setID(id);
    message.setType(23);
    message.setTime(quint64(created.toMSecsSinceEpoch()));
    message.setExtendParam(QStringLiteral("msg_map"), map, kBusiness);
    return message;
}

} // namespace

class tst_PushMessageReceiver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void replacedNoticeLeavesContextAndStore();
    void replacementAtAnyTimeRemovesOlder_data();
    void replacementAtAnyTimeRemovesOlder();
    void soundAndAcknowledgement_data();
    void soundAndAcknowledgement();
    void missingNoticeIsDropped();
    void noticeRowTellsWhenTheNoticeWasMade();
    void unreadCountOutlivesRestart();

private:
    // Files the notice the way the platform does and waits for its handling.
    bool deliver(const KXMessage &message);

    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // The store handed to the platform, kept here so that tests can read back what handling a
    // notice wrote.
    DefaultPersistenceService *m_store = nullptr;
};

void tst_PushMessageReceiver::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));

    // The own id is set in both places that hold the current user, the platform's and DataContext;
    // soundAndAcknowledgement looks for u10231 in the request.
    KXUser *self = context()->GetMySelf();
    self->setID(QStringLiteral("u10231"));
    self->setOrgId(QStringLiteral("5120"));
    UserInfo me;
    me.id = 10231;
    me.buID = QStringLiteral("u10231");
    DataContext::setMyself(me);
    // unreadCountOutlivesRestart opens a second store with this same key file, so the path must
    // match there.
    m_store = new DefaultPersistenceService(context(), KXSecretBox(m_dir.filePath(QStringLiteral("secret.key"))));
    KXPlatform::instance()->init(nullptr, m_store, new KXCodecImpl);
    EventMessageReceiver::instance();
}

void tst_PushMessageReceiver::cleanupTestCase()
{
    KXPlatform::instance()->uninit();
}

bool tst_PushMessageReceiver::deliver(const KXMessage &message)
{
    // From a thread of its own, as the IM thread files notices.
    QSignalSpy received(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived);
    std::unique_ptr<QThread> imThread(QThread::create([message] { context()->OnAddNotifyMessage(message); }));
    imThread->start();
    // A notice handled before this line is already counted, and wait would then stand idle for a
    // further signal until its 30 seconds ran out; hence the count is looked at first.
    const bool handled = received.count() == 1 || received.wait(30000);
    // The thread has to be finished before imThread destroys it, since destroying a running
    // QThread aborts the program.
    imThread->wait();
    // Exactly one: a notice signalled twice fails as well as one never signalled.
    return handled && received.count() == 1;
}

void tst_PushMessageReceiver::replacedNoticeLeavesContextAndStore()
{
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const QDateTime second = first.addSecs(60);
    QVERIFY(deliver(notice("n1", "C-1", "INQ_S_001", 100, "inq-7", "询价单 7", first)));
    QVERIFY(deliver(notice("n2", "C-2", "INQ_S_002", 100, "inq-7", "询价单 7 已报价", second)));
    QVERIFY(deliver(notice("n3", "C-3", "INQ_S_001", 100, QString(), "询价单 8", second)));

    // The older notice of the key is gone from the context and the store; the
    // newer one carries its data with the newer time.
    QVERIFY(!context()->GetNotifyMessage(QStringLiteral("n1")));
    ChatSession *session = ChatSession::getSession(QStringLiteral("pushSession_100"));
    QVERIFY(session);
    const QMap<QString, KXMessage> stored = m_store->LoadMessage(session->getID(), 0);
    QCOMPARE(stored.keys(), QStringList{QStringLiteral("n2")});
    // The notice without a key is stored under kx_sys_msg and not under the session, though the
    // session below counts it and has it as its last message.
    QCOMPARE(m_store->LoadMessage(QStringLiteral("kx_sys_msg"), 0).keys(), QStringList{QStringLiteral("n3")});
    const QVariantMap map = stored.value(QStringLiteral("n2")).getExtendParam(QStringLiteral("msg_map"), kBusiness).toMap();
    // n2 arrived with a longer title; the stored one is that of n1, as the data of the older
    // notice is kept.
    QCOMPARE(map.value(QStringLiteral("title")).toString(), QStringLiteral("询价单 7"));
    QCOMPARE(BeiJingTime::fromServerTime(map.value(QStringLiteral("createTime"))), BeiJingTime::fromServerTime(second));
    // Three notices came in, so the count is 3 although one was replaced. The exact number holds
    // because no other slot files notices of type 100.
    QCOMPARE(session->getInc(), 3u);
    QCOMPARE(session->getLastMessage()->getID(), QStringLiteral("n3"));
    // One acknowledgement each, replaced or not.
    QTRY_COMPARE_WITH_TIMEOUT(m_fake.requests(QStringLiteral("/trv2/sys007")).size(), 3, 30000);
}

void tst_PushMessageReceiver::replacementAtAnyTimeRemovesOlder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("secondsAfterOlder");

    // The newer notice is the one that arrives second, whatever its time: with -60 it is a minute
    // older than the one it replaces and still stays.
    QTest::newRow("later")   << "quo-1" << 60;
    QTest::newRow("same time") << "quo-2" << 0;
    QTest::newRow("earlier") << "quo-3" << -60;
}

void tst_PushMessageReceiver::replacementAtAnyTimeRemovesOlder()
{
    QFETCH(QString, key);
    QFETCH(int, secondsAfterOlder);

    const QDateTime olderTime = QDateTime::fromMSecsSinceEpoch(1710000000000);
    const QString olderId = key + QStringLiteral("-older");
    const QString newerId = key + QStringLiteral("-newer");
    QVERIFY(deliver(notice(olderId, "S-1", "QUO_P_001", 200, key, "报价单", olderTime)));
    const QDateTime newerTime = olderTime.addSecs(secondsAfterOlder);
    QVERIFY(deliver(notice(newerId, "S-2", "QUO_P_002", 200, key, "报价单 已更新", newerTime)));

    QVERIFY(!context()->GetNotifyMessage(olderId));
    QVERIFY(context()->GetNotifyMessage(newerId));
    const QStringList stored = m_store->LoadMessage(QStringLiteral("pushSession_200"), 0).keys();
    // The three rows share pushSession_200, so the list may hold notices of other rows and is
    // searched, not compared whole.
    QVERIFY2(!stored.contains(olderId), qPrintable(stored.join(',')));
    QVERIFY2(stored.contains(newerId), qPrintable(stored.join(',')));
}

void tst_PushMessageReceiver::soundAndAcknowledgement_data()
{
    QTest::addColumn<QString>("seq");
    QTest::addColumn<QString>("busiType");
    QTest::addColumn<int>("noticeType");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("acknowledged");

    // In these rows the start of busiType picks the sound: INQ, QUO and ORD have their own, the
    // other gets tev_msg.mp3.
    QTest::newRow("inquiry")           << "C-10" << "INQ_S_003" << 200 << "tev_inquiry.mp3" << true;
    QTest::newRow("quote")             << "C-11" << "QUO_P_001" << 200 << "tev_quote.mp3" << true;
    QTest::newRow("order")             << "C-12" << "ORD_S_002" << 500 << "tev_order.mp3" << true;
    QTest::newRow("other business")    << "S-13" << "SYS_X_001" << 300 << "tev_msg.mp3" << false;
    // Type 400 keeps quiet although INQ would have a sound, and is acknowledged all the same.
    QTest::newRow("silent kind")       << "C-14" << "INQ_S_001" << 400 << kNoSound << true;
    QTest::newRow("no kind, no filing") << "c-15" << "ORD_S_003" << 0 << "tev_order.mp3" << false;
}

void tst_PushMessageReceiver::soundAndAcknowledgement()
{
    QFETCH(QString, seq);
    QFETCH(QString, busiType);
    QFETCH(int, noticeType);
    QFETCH(QString, sound);
    QFETCH(bool, acknowledged);

    QVERIFY(m_fake.reset());
    // A marker the silent row must find untouched; for the other rows it rules out a sound left by
    // the row before.
    SoundPlayer::instance()->play(kNoSound, false);
    QVERIFY(deliver(notice(QStringLiteral("n-") + seq, seq, busiType, noticeType, QString(), QString(),
                           QDateTime::currentDateTime())));
    QVERIFY(SoundPlayer::instance()->lastSound().endsWith(sound));

    if (!acknowledged) {
        // An acknowledged row after it shows that nothing was sent for this one.
        QVERIFY(deliver(notice(QStringLiteral("n-probe-") + seq, QStringLiteral("C-probe"), busiType, 600, QString(),
                               QString(), QDateTime::currentDateTime())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_fake.requests(QStringLiteral("/trv2/sys007")).size(), 1, 30000);
    const QJsonObject sent = QJsonDocument::fromJson(m_fake.requests(QStringLiteral("/trv2/sys007")).first().body.toUtf8()).object();
    const QString expected = acknowledged ? seq : QStringLiteral("C-probe");
    // Searched for with its quotes, so that a seq such as C-1 could not pass for C-10.
    QVERIFY2(QJsonDocument(sent).toJson().contains(("\"" + expected + "\"").toUtf8()), QJsonDocument(sent).toJson().constData());
    QVERIFY(QJsonDocument(sent).toJson().contains("\"u10231\""));
}

// The notice reached the client half an hour after the service made it: the
// conversation row, like the notice's cards, tells when it was made.
void tst_PushMessageReceiver::noticeRowTellsWhenTheNoticeWasMade()
{
    const QVariantMap map{{"seq", "S-row"}, {"busiType", "4001"}, {"noticeType", 500}, {"title", "通知"},
                          {"params", QVariantMap()}, {"createTime", "2026-03-11 13:09:00"}}; // China time
    // createTime has no zone and counts as China time, eight hours ahead: 13:09 there is 05:09
    // UTC. The message itself is stamped 05:39, so the two cannot be confused.
    const QDateTime made(QDate(2026, 3, 11), QTime(5, 9), Qt::UTC);
    KXMessage message;
    message.setID(QStringLiteral("row-1"));
    message.setType(23);
    message.setTime(quint64(made.addSecs(30 * 60).toMSecsSinceEpoch()));
    message.setExtendParam(QStringLiteral("msg_map"), map, kBusiness);
    QVERIFY(deliver(message));

    ChatSession *session = ChatSession::getSession(QStringLiteral("pushSession_500"));
    QVERIFY(session);
    QCOMPARE(session->getLastMessage()->getID(), QStringLiteral("row-1"));
    QCOMPARE(session->getLastTime(), quint64(made.toMSecsSinceEpoch()));
}

void tst_PushMessageReceiver::missingNoticeIsDropped()
{
    QSignalSpy received(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived);
    KXEventMessage event;
    // No notice was filed under this id, so there is nothing to signal.
    event.setID(QStringLiteral("never-filed"));
    PushMessageReceiver::instance()->on_message_event(KXPlatformEvent::NoticeAdded, event);
    QCOMPARE(received.count(), 0);
}

void tst_PushMessageReceiver::unreadCountOutlivesRestart()
{
    const QString id = QStringLiteral("pushSession_300");
    const ChatSession *before = ChatSession::getSession(id);
    // Taken as a number before anything is delivered, because the session may already exist: in a
    // full run the S-13 row has left one unread there, so 1 becomes 3. Run alone, the slot goes
    // from 0 to 2.
    const unsigned counted = before ? before->getInc() : 0;
    const QDateTime sent = QDateTime::fromMSecsSinceEpoch(1690000000000);
    QVERIFY(deliver(notice("r1", "S-r1", "SYS_X_001", 300, QString(), "系统通知 1", sent)));
    QVERIFY(deliver(notice("r2", "S-r2", "SYS_X_001", 300, QString(), "系统通知 2", sent.addSecs(60))));
    ChatSession *session = ChatSession::getSession(id);
    QVERIFY(session);
    QCOMPARE(session->getInc(), counted + 2);

    // The next start reads the sessions through a store of its own over the
    // same file: the notices nobody opened are still counted there.
    DefaultPersistenceService nextStart(context(), KXSecretBox(m_dir.filePath(QStringLiteral("secret.key"))));
    // m_store is still open and nothing is flushed by hand, so the count must have been written
    // while the notices were handled.
    const QMap<QString, KXSession> loaded = nextStart.LoadSession();
    QVERIFY(loaded.contains(id));
    QCOMPARE(loaded.value(id).getInc(), counted + 2);
}

QTEST_GUILESS_MAIN(tst_PushMessageReceiver)
#include "tst_PushMessageReceiver.moc"
