#include "platform/im/KXMessageManager.h"

#include "platform/core/KXMessage.h"
#include "platform/services/KXConfiger.h"
#include "tests/platform/im/KXImAccountStandIn.h"

#include <QDateTime>
#include <QtTest>

#include <gloox/delayeddelivery.h>
#include <gloox/jid.h>
#include <gloox/message.h>

namespace {

// Joined directly to a user's name, this gives the id of the session in which a one-to-one message
// is looked up.
const QString kRoomDomain = KXImAccountStandIn::kRoomDomain;

} // namespace

class tst_KXMessageManagerReceive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chatFromPeer_data();
    void chatFromPeer();
    void serverDelayOnlyFromStorage_data();
    void serverDelayOnlyFromStorage();
    void receivedBurstGoesOverAStepAtATime();
};

void tst_KXMessageManagerReceive::initTestCase()
{
    // The configuration is a shared instance, so it is set once, before any manager is made. The
    // check below ties the domain derived from it to the one used in the lookups; if they
    // differed, the rows expecting nothing stored could pass merely by looking in the wrong
    // session.
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    QCOMPARE(KXConfiger::instance()->getMucDomain(), kRoomDomain);
}

void tst_KXMessageManagerReceive::chatFromPeer_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("stored");

    QTest::newRow("user of our server") << "bob@kx.test/tavo" << true;
    // Anyone may open a room named like a user and whisper from it: the
    // room's address carries the user's name but is no user.
    QTest::newRow("room occupant named like a user") << "bob@muc.kx.test/mallory" << false;
    // Only the domain differs from the first row, so going by the name alone would file this under
    // our own bob.
    QTest::newRow("user of another server") << "bob@elsewhere.test/tavo" << false;
}

void tst_KXMessageManagerReceive::chatFromPeer()
{
    QFETCH(QString, from);
    QFETCH(bool, stored);

    KXImAccountStandIn account;
    KXMessageManager manager(&account);
    // The constructor takes the recipient; the sender is set separately below. The sendMsgKey in
    // the body is the id the message is later looked up by.
    gloox::Message message(gloox::Message::Chat, gloox::JID("alice@kx.test"),
                           R"({"sendMsgKey":"m1","type":1,"text":"hello"})");
    message.setFrom(gloox::JID(from.toStdString()));
    manager.handleMessage(message, nullptr);
    account.getClient()->runDeferred();

    const KXMessage *received = account.context()->GetKXMessage(QStringLiteral("bob") + kRoomDomain,
                                                                QStringLiteral("m1"));
    // A null result is the expected outcome for refused senders, so the sender is compared only
    // when something was found.
    QCOMPARE(received != nullptr, stored);
    if (received)
        QCOMPARE(received->getSenderId(), QStringLiteral("bob"));
}

void tst_KXMessageManagerReceive::serverDelayOnlyFromStorage_data()
{
    QTest::addColumn<QString>("delayFrom");
    QTest::addColumn<bool>("fromStorage"); // the server is handing over what it stored
    QTest::addColumn<bool>("delayed");

    QTest::newRow("server's delay, stored messages") << "kx.test" << true << true;
    QTest::newRow("server named by the sender, live") << "kx.test" << false << false;
    // Stored delivery alone is not enough: the delay must also name the server, not the sender.
    QTest::newRow("sender's own delay, stored messages") << "bob@kx.test/tavo" << true << false;
}

void tst_KXMessageManagerReceive::serverDelayOnlyFromStorage()
{
    QFETCH(QString, delayFrom);
    QFETCH(bool, fromStorage);
    QFETCH(bool, delayed);

    KXImAccountStandIn account;
    // Set before the message is handled, since it decides whether the delay counts.
    account.storedDelivery = fromStorage;
    KXMessageManager manager(&account);
    gloox::Message message(gloox::Message::Chat, gloox::JID("alice@kx.test"),
                           R"({"sendMsgKey":"d1","type":1,"text":"hello"})");
    message.setFrom(gloox::JID("bob@kx.test/tavo"));
    // The message takes ownership of the extension and deletes it. The stamp lies decades back, so
    // a delay wrongly believed cannot pass for the arrival time.
    message.addExtension(new gloox::DelayedDelivery(gloox::JID(delayFrom.toStdString()), "2001-01-01T00:00:00Z"));
    // Read before handling, so a message timed by its arrival cannot be earlier than this.
    const auto before = quint64(QDateTime::currentMSecsSinceEpoch());
    manager.handleMessage(message, nullptr);
    account.getClient()->runDeferred();

    const KXMessage *received = account.context()->GetKXMessage(QStringLiteral("bob") + kRoomDomain,
                                                                QStringLiteral("d1"));
    // The message is filed in every row; only its time and delay mark differ.
    QVERIFY(received);
    QCOMPARE(received->isDelay(), delayed);
    // 978307200000 is 2001-01-01T00:00:00Z in milliseconds, the delay's own stamp.
    if (delayed)
        QCOMPARE(received->getTime(), quint64(978307200000));
    else
        QVERIFY(received->getTime() >= before);
}

void tst_KXMessageManagerReceive::receivedBurstGoesOverAStepAtATime()
{
    // What a turn of the IM thread received goes to the context's thread an
    // item at a time, in order, so that the context's thread can let its
    // loop turn between the filings of a long burst.
    KXImAccountStandIn account;
    KXXmppClient *client = account.getClient();
    std::vector<std::function<void()>> handed;
    // Keeps the work instead of running it, so the test can see how it was split up before
    // anything is filed.
    client->setContextTarget([&handed](std::function<void()> work) { handed.push_back(std::move(work)); });
    QStringList filed;
    for (const QString &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        client->deferToContext([&filed, id] { filed << id; });
    client->runDeferred();

    // Three calls for three items: a burst handed over as one batch would give 1 here.
    QCOMPARE(int(handed.size()), 3);
    QVERIFY(filed.isEmpty());
    for (const auto &work : handed)
        work();
    QCOMPARE(filed, QStringList({"a", "b", "c"}));
}

QTEST_GUILESS_MAIN(tst_KXMessageManagerReceive)
#include "tst_KXMessageManagerReceive.moc"
