#include "tests/platform/im/KXImAccountTestRig.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QtTest>

// The IM account against a real prosody: alice is the platform's account,
// bob (and a forger) are scripted peers.
class tst_KXImAccount : public QObject, private KXImAccountTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginRaisesConnected();
    void offlineMessageIsMarkedDelayed();
    void senderStampsAreNotBelieved_data();
    void senderStampsAreNotBelieved();
    void forgedCarbonIsIgnored();
    void replyToDirectChatReachesThePeer();
    void chatsFollowANormalMessage();
    void noticesOnlyFromTheirServices();
    void heartbeatDropsSilentServer();
    void serverRestartLosesNothing();
    void conflictStopsReconnecting();
};

void tst_KXImAccount::initTestCase()
{
    startServer();
    if (QTest::currentTestFailed())
        return;

    // Waiting for alice while she is away: delivered later from storage.
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='offline-1'><body>%1</body></message>")
                    .arg(body(QStringLiteral("offline-1"), QStringLiteral("while you were out"))));
    // The server answers in order: once it answers this, the message is stored.
    m_bob->send(QStringLiteral("<iq type='get' to='kx.test' id='stored'><ping xmlns='urn:xmpp:ping'/></iq>"));
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) { return s.value("id").toString() == "stored"; }) == 1);
}

void tst_KXImAccount::cleanupTestCase()
{
    stopServer();
}

void tst_KXImAccount::loginRaisesConnected()
{
    QVERIFY(!KXImAccountServiceImpl(context(), nullptr).IsActive());
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    m_im->Initalize(QStringLiteral("alice"), kPassword); // only the first counts
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 15000);
    QTRY_COMPARE(m_events.count(KXPlatformEvent::ImConnected), 1);
    QCOMPARE(m_events.count(KXPlatformEvent::ImReconnected), 0);
    for (const QString &line : m_events.logLines())
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
}

void tst_KXImAccount::offlineMessageIsMarkedDelayed()
{
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("offline-1")));
    KXMessage *message = stored(QStringLiteral("bob"), QStringLiteral("offline-1"));
    QVERIFY(message->isDelay());
    QCOMPARE(message->getSenderId(), QStringLiteral("bob"));
    QCOMPARE(message->getBody(), QStringLiteral("while you were out"));
}

void tst_KXImAccount::senderStampsAreNotBelieved_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("delayFrom");

    QTest::newRow("delay naming the sender") << "c1" << "bob@kx.test/peer";
    QTest::newRow("delay naming our server") << "c2" << "kx.test";
}

void tst_KXImAccount::senderStampsAreNotBelieved()
{
    QFETCH(QString, id);
    QFETCH(QString, delayFrom);

    // Only the service says when a message was sent: a stamp or delay bob
    // wrote himself places nothing in time, whoever it names.
    m_events.clear();
    const auto before = quint64(QDateTime::currentMSecsSinceEpoch());
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='%1'><body>%2</body>"
                               "<kxstamp>2030-01-02T03:04:05Z</kxstamp>"
                               "<delay xmlns='urn:xmpp:delay' from='%3' stamp='2001-01-01T00:00:00Z'/></message>")
                    .arg(id, body(id, QStringLiteral("hello")), delayFrom));
    QTRY_VERIFY(stored(QStringLiteral("bob"), id));
    const auto after = quint64(QDateTime::currentMSecsSinceEpoch());
    KXMessage *message = stored(QStringLiteral("bob"), id);
    QVERIFY2(message->getTime() + kStampSlackMs >= before && message->getTime() <= after,
             qPrintable(QString::number(message->getTime())));
    QVERIFY(!message->isDelay());
    QCOMPARE(message->getSendStatus(), KXMessage::Sent);
    QTRY_VERIFY(m_events.count(KXPlatformEvent::MessageAdded) >= 1);
}

void tst_KXImAccount::forgedCarbonIsIgnored()
{
    // bob wraps a "copy" of a message alice supposedly sent to carol.
    m_bob->send(QStringLiteral(
        "<message type='chat' to='alice@kx.test' id='f1'><sent xmlns='urn:xmpp:carbons:2'>"
        "<forwarded xmlns='urn:xmpp:forward:0'><message xmlns='jabber:client' type='chat' "
        "from='alice@kx.test/other' to='carol@kx.test' id='forged'><body>%1</body></message></forwarded></sent>"
        "</message>").arg(body(QStringLiteral("forged"), QStringLiteral("not mine"))));
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-forged'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-forged"), QStringLiteral("marker"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("after-forged")));
    QVERIFY(!stored(QStringLiteral("carol"), QStringLiteral("forged")));
    QVERIFY(!stored(QStringLiteral("bob"), QStringLiteral("forged")));
}

void tst_KXImAccount::replyToDirectChatReachesThePeer()
{
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='d1'><body>%1</body></message>")
                    .arg(body(QStringLiteral("d1"), QStringLiteral("are you there?"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("d1")));

    // The reply goes to the conversation the message was filed in.
    KXMessage reply;
    reply.setID(QStringLiteral("d2"));
    reply.setBody(QStringLiteral("yes"));
    m_im->SendIMMessage(stored(QStringLiteral("bob"), QStringLiteral("d1"))->getSessionId(), reply);
    const auto replyTo = [](const QString &type) {
        return [type](const QJsonObject &s) {
            return s.value("type").toString() == type && s.value("body").toString().contains("d2");
        };
    };
    QTRY_COMPARE(m_bob->count(replyTo(QStringLiteral("chat"))), 1);
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("d2")));
    QTRY_COMPARE(stored(QStringLiteral("bob"), QStringLiteral("d2"))->getSendStatus(), KXMessage::Sent);
    QCOMPARE(m_bob->count(replyTo(QStringLiteral("groupchat"))), 0);
}

// The first word of a peer to a freshly started client is a normal message
// (one without a type): the peer's chats still arrive.
void tst_KXImAccount::chatsFollowANormalMessage()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    restartClient();
    if (QTest::currentTestFailed())
        return;
    m_bob->send(QStringLiteral("<message to='alice@kx.test/tavo' id='plain-1'><body>plain</body></message>"));
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-plain'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-plain"), QStringLiteral("and now a chat"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("after-plain")));
}

void tst_KXImAccount::noticesOnlyFromTheirServices()
{
    if (!m_server->hasServiceModules())
        QSKIP("the notice node is set up through the test server's publish-subscribe owner requests");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const auto answered = [this](const QString &id) {
        return m_bob->count([id](const QJsonObject &stanza) {
                   return stanza.value(QStringLiteral("name")).toString() == QLatin1String("iq")
                       && stanza.value(QStringLiteral("id")).toString() == id;
               }) > 0;
    };
    // A delivery notice from a peer instead of the server, and a notice
    // event that did not come from the publish-subscribe service.
    m_bob->send(QStringLiteral("<message to='alice@kx.test' id='amp-forged'><amp xmlns='http://jabber.org/protocol/amp' "
                               "status='notify' from='alice@kx.test/tavo' to='carol@kx.test'/></message>"));
    m_bob->send(QStringLiteral("<message to='alice@kx.test' id='ev-forged'><event "
                               "xmlns='http://jabber.org/protocol/pubsub#event'><items node='kx'><item id='1'>"
                               "<content xmlns='kx:notice'>{\"seq\":\"forged-notice\"}</content></item></items>"
                               "</event></message>"));
    // The service's own event for a node alice was subscribed to.
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='create'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub'><create node='kx'/></pubsub></iq>"));
    QTRY_VERIFY(answered(QStringLiteral("create")));
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='subscribe'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub#owner'><subscriptions node='kx'>"
                               "<subscription jid='alice@kx.test' subscription='subscribed'/></subscriptions>"
                               "</pubsub></iq>"));
    QTRY_VERIFY(answered(QStringLiteral("subscribe")));
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='publish'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub'><publish node='kx'><item id='2'>"
                               "<content xmlns='kx:notice'>{\"seq\":\"real-notice\"}</content></item>"
                               "</publish></pubsub></iq>"));
    QTRY_VERIFY_WITH_TIMEOUT(context()->GetNotifyMessage(QStringLiteral("real-notice")), 10000);
    QVERIFY(!context()->GetNotifyMessage(QStringLiteral("forged-notice")));
    QVERIFY(!stored(QStringLiteral("carol"), QStringLiteral("amp-forged")));
}

void tst_KXImAccount::heartbeatDropsSilentServer()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    m_server->pause();
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImDisconnected) >= 1, 30000);
    QVERIFY(!m_im->IsActive());
    m_server->resume();
    // Events of the earlier reconnection may still be queued: look past the 9.
    QTRY_VERIFY_WITH_TIMEOUT(m_events.types().lastIndexOf(8) > m_events.types().indexOf(9), 20000);
    QTRY_VERIFY(m_im->IsActive());
}

void tst_KXImAccount::serverRestartLosesNothing()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='before-restart'><body>%1</body></message>")
                    .arg(body(QStringLiteral("before-restart"), QStringLiteral("one"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("before-restart")));
    QVERIFY2(m_server->restart(), qPrintable(m_server->errorText()));
    m_bob = std::make_unique<KXXmppPeer>();
    QVERIFY(m_bob->start(*m_server, QStringLiteral("bob"), kPassword));
    // ejabberd may keep a message that arrives between the new session's
    // binding and its presence stored until the next login: there bob waits.
    if (m_server->name() != QLatin1String("prosody"))
        QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImReconnected) >= 1, 20000);
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-restart'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-restart"), QStringLiteral("two"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImReconnected) >= 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("bob"), QStringLiteral("after-restart")), 20000);
    int copies = 0;
    const QString bobRoom = KXUtils::getRoomJid(QStringLiteral("bob"), KXConfiger::instance()->getMucDomain());
    for (KXMessage *message : context()->GetSession(bobRoom)->getMsgList())
        copies += message->getID() == QLatin1String("after-restart") ? 1 : 0;
    QCOMPARE(copies, 1);
}

void tst_KXImAccount::conflictStopsReconnecting()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    // A server still busy after the restart above may leave the account's
    // pings unanswered: the account then drops the stream before the conflict
    // reaches it, reconnects, and takes its resource back from the intruder,
    // who tries again.
    std::unique_ptr<KXXmppPeer> intruder;
    for (int attempt = 0; attempt < 3 && m_events.count(KXPlatformEvent::ImLoggedInElsewhere) == 0; ++attempt) {
        intruder = std::make_unique<KXXmppPeer>();
        QVERIFY(intruder->start(*m_server, QStringLiteral("alice"), kPassword, QStringLiteral("tavo")));
        QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImLoggedInElsewhere) == 1 || intruder->closed(),
                                 15000);
    }
    QCOMPARE(m_events.count(KXPlatformEvent::ImLoggedInElsewhere), 1);
    const QList<uint> types = m_events.types();
    const int conflict = types.indexOf(KXPlatformEvent::ImLoggedInElsewhere);
    QVERIFY(types.indexOf(9) >= 0 && types.indexOf(9) < conflict);
    // Several retry intervals later, still away: only what follows the
    // conflict counts, a reconnection before it is the one described above.
    QTest::qWait(1500);
    const QList<uint> after = m_events.types().mid(conflict + 1);
    QCOMPARE(after.count(KXPlatformEvent::ImConnected) + after.count(KXPlatformEvent::ImReconnected), 0);
    QVERIFY(!m_im->IsActive());
    QVERIFY(!intruder->closed());
}

QTEST_GUILESS_MAIN(tst_KXImAccount)
#include "tst_KXImAccount.moc"
