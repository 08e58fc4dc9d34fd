#include "platform/im/KXMessageManager.h"

#include "platform/core/KXContextServiceImpl.h"
#include "platform/core/KXMessage.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXXmppClient.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXStubCodec.h"

#include <QtTest>

#include <gloox/jid.h>
#include <gloox/message.h>

namespace {

const QString kRoomDomain = QStringLiteral("@muc.kx.test");

// The account as the message manager sees it: a library client that never
// connects, a context of its own and the test codec. Deferred work runs when
// the test says so, as the IM thread would run it.
class KXImAccountStandIn : public IKXImAccount
{
public:
    KXImAccountStandIn()
        : m_client(gloox::JID("alice@kx.test/tavo"), "unused", -1)
    {
        m_context.setRoomDomainSource([] { return kRoomDomain; });
    }

    KXXmppClient *getClient() override { return &m_client; }
    QString ownId() const override { return QStringLiteral("alice"); }
    IContextService *context() const override { return &m_context; }
    IKXCodec *codec() const override { return &m_codec; }
    void trackSend(const KXMessage &message, bool) override { tracked.append(message.getID()); }
    void confirmSend(const QString &messageId) override { confirmed.append(messageId); }
    void fetchVcard(QString) override {}

    QStringList tracked;
    QStringList confirmed;

private:
    KXXmppClient m_client;
    mutable KXContextServiceImpl m_context;
    mutable KXStubCodec m_codec;
};

} // namespace

class tst_KXMessageManagerReceive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chatFromPeer_data();
    void chatFromPeer();
};

void tst_KXMessageManagerReceive::initTestCase()
{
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
    QTest::newRow("user of another server") << "bob@elsewhere.test/tavo" << false;
}

void tst_KXMessageManagerReceive::chatFromPeer()
{
    QFETCH(QString, from);
    QFETCH(bool, stored);

    KXImAccountStandIn account;
    KXMessageManager manager(&account);
    gloox::Message message(gloox::Message::Chat, gloox::JID("alice@kx.test"),
                           R"({"sendMsgKey":"m1","type":1,"text":"hello"})");
    message.setFrom(gloox::JID(from.toStdString()));
    manager.handleMessage(message, nullptr);
    account.getClient()->runDeferred();

    const KXMessage *received = account.context()->GetKXMessage(QStringLiteral("bob") + kRoomDomain,
                                                                QStringLiteral("m1"));
    QCOMPARE(received != nullptr, stored);
    if (received)
        QCOMPARE(received->getSenderId(), QStringLiteral("bob"));
}

QTEST_GUILESS_MAIN(tst_KXMessageManagerReceive)
#include "tst_KXMessageManagerReceive.moc"
