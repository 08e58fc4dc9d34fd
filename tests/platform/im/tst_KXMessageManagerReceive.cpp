#include "platform/im/KXMessageManager.h"

#include "platform/core/KXMessage.h"
#include "platform/services/KXConfiger.h"
#include "tests/platform/im/KXImAccountStandIn.h"

#include <QtTest>

#include <gloox/jid.h>
#include <gloox/message.h>

namespace {

const QString kRoomDomain = KXImAccountStandIn::kRoomDomain;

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
