#include "platform/im/KXRoomManager.h"

#include "platform/core/KXSession.h"
#include "platform/im/KXRoommates.h"
#include "platform/services/KXConfiger.h"
#include "tests/platform/im/KXImAccountStandIn.h"

#include <QtTest>

#include <gloox/disco.h>
#include <gloox/jid.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/tag.h>

#include <memory>

namespace {

// Reaches the manager's own view of the rooms the service lists.
class KXRoomManagerProbe : public KXRoomManager
{
public:
    using KXRoomManager::KXRoomManager;
    using KXRoomManager::modifyMembers;
    using KXRoomManager::roomIds;
};

gloox::Disco::ItemList items(const QStringList &jids)
{
    gloox::Disco::ItemList list;
    for (const QString &jid : jids) {
        const gloox::JID address(jid.toStdString());
        list.push_back(new gloox::Disco::Item(address, std::string(), address.resource()));
    }
    return list;
}

void release(gloox::Disco::ItemList &list)
{
    for (gloox::Disco::Item *item : list)
        delete item;
    list.clear();
}

} // namespace

// The room manager against a stand-in account: what it makes of the room
// service's answers, without a server.
class tst_KXRoomManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void informationAboutAnUnknownRoomAddsIt();
    void serviceListNamesTheRooms();
    void roomMessagesKeepTheirOwnRoommates();
    void refusedCreationAnswersEveryChange_data();
    void refusedCreationAnswersEveryChange();
};

void tst_KXRoomManager::initTestCase()
{
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
}

void tst_KXRoomManager::informationAboutAnUnknownRoomAddsIt()
{
    KXImAccountStandIn account;
    KXRoomManagerProbe manager(&account);
    // The library hands over rooms the manager did not make (an invitation,
    // a room the server reports): the manager keeps them from then on.
    auto *room = new gloox::MUCRoom(account.getClient(), gloox::JID("r1@muc.kx.test/alice"), &manager, &manager);
    manager.handleMUCInfo(room, 0, "采购群", nullptr);
    // Its members only count for a room the manager knows.
    gloox::Disco::ItemList members = items({QStringLiteral("r1@muc.kx.test/bob"), QStringLiteral("r1@muc.kx.test/carol")});
    manager.handleMUCItems(room, members);
    release(members);
    account.getClient()->runDeferred();

    KXSession *session = account.context()->GetSession(QStringLiteral("r1@muc.kx.test"));
    QVERIFY(session);
    QCOMPARE(session->getName(), QStringLiteral("采购群"));
    QCOMPARE(session->getType(), KXSessionRoom);
    QStringList names = session->members();
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));

    // A second answer renames the room it now knows; it is not added twice.
    manager.handleMUCInfo(room, 0, "采购二群", nullptr);
    account.getClient()->runDeferred();
    QCOMPARE(account.context()->GetSession(QStringLiteral("r1@muc.kx.test"))->getName(), QStringLiteral("采购二群"));
}

void tst_KXRoomManager::serviceListNamesTheRooms()
{
    KXImAccountStandIn account;
    KXRoomManagerProbe manager(&account);
    // The service's own address (no room name) answers with the rooms the
    // account belongs to; they are the ones to leave at logout.
    auto *service = new gloox::MUCRoom(account.getClient(), gloox::JID("muc.kx.test/alice"), &manager, &manager);
    gloox::Disco::ItemList rooms = items({QStringLiteral("r2@muc.kx.test"), QStringLiteral("r3@muc.kx.test"),
                                          QStringLiteral("r2@muc.kx.test"), QStringLiteral("muc.kx.test")});
    manager.handleMUCItems(service, rooms);
    release(rooms);
    QCOMPARE(manager.roomIds(), (QStringList{QStringLiteral("r2"), QStringLiteral("r3")}));
    delete service;
}

void tst_KXRoomManager::roomMessagesKeepTheirOwnRoommates()
{
    KXImAccountStandIn account;
    KXRoomManagerProbe manager(&account);
    auto *room = new gloox::MUCRoom(account.getClient(), gloox::JID("r4@muc.kx.test/alice"), &manager, &manager);
    manager.handleMUCInfo(room, 0, "r4", nullptr);
    account.getClient()->runDeferred();

    // Consecutive messages with the same roommates, then others, then none.
    const QList<QPair<QString, QString>> sent = {
        {QStringLiteral("m1"), QStringLiteral("alice,bob")},
        {QStringLiteral("m2"), QStringLiteral("alice,bob")},
        {QStringLiteral("m3"), QStringLiteral("alice,bob,carol")},
        {QStringLiteral("m4"), QString()},
        {QStringLiteral("m5"), QStringLiteral("alice,bob")},
    };
    for (const auto &message : sent) {
        const std::string body = "{\"sendMsgKey\":\"" + message.first.toStdString() + "\",\"type\":1,\"text\":\"t\"}";
        gloox::Message stanza(gloox::Message::Groupchat, gloox::JID("alice@kx.test"), body);
        stanza.setFrom(gloox::JID("r4@muc.kx.test/bob"));
        if (!message.second.isEmpty()) {
            const gloox::Tag element("roommates", message.second.toStdString());
            stanza.addExtension(new KXRoommates(&element));
        }
        manager.handleMUCMessage(room, stanza, false);
    }
    account.getClient()->runDeferred();

    for (const auto &message : sent) {
        const KXMessage *stored = account.context()->GetKXMessage(QStringLiteral("r4@muc.kx.test"), message.first);
        QVERIFY2(stored, qPrintable(message.first));
        QCOMPARE(stored->roommates(), message.second);
        QCOMPARE(stored->getSessionId(), QStringLiteral("r4@muc.kx.test"));
    }
}

void tst_KXRoomManager::refusedCreationAnswersEveryChange_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the entry") << "entry";
    QTest::newRow("the form asked for") << "form asked";
    QTest::newRow("the form sent") << "form sent";
}

// Two member changes for a room not entered wait for the room; when it
// refuses the entry or its form, both hear at once that nobody was named.
void tst_KXRoomManager::refusedCreationAnswersEveryChange()
{
    QFETCH(QString, refusal);
    KXImAccountStandIn account;
    KXRoomManagerProbe manager(&account);
    auto *room = new gloox::MUCRoom(account.getClient(), gloox::JID("r5@muc.kx.test/alice"), &manager, &manager);
    manager.handleMUCInfo(room, 0, "r5", nullptr);
    account.getClient()->runDeferred();
    KXSession session;
    session.setID(QStringLiteral("r5@muc.kx.test"));
    session.setType(KXSessionRoom);
    for (const char *member : {"alice", "bob", "carol"})
        session.addUser(QString::fromLatin1(member));

    const KXMemberWait first = manager.modifyMembers(session);
    const KXMemberWait second = manager.modifyMembers(session);
    QVERIFY(first && second);
    QVERIFY(!first->answered && !second->answered);
    if (refusal == QLatin1String("entry"))
        manager.handleMUCError(room, gloox::StanzaErrorRegistrationRequired);
    else
        manager.handleMUCConfigResult(room, false,
                                      refusal == QLatin1String("form asked") ? gloox::RequestRoomConfig
                                                                             : gloox::SendRoomConfig);
    for (const KXMemberWait &wait : {first, second}) {
        QVERIFY(wait->answered);
        QStringList refused = wait->refused;
        refused.sort();
        QCOMPARE(refused, (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));
    }
}

QTEST_GUILESS_MAIN(tst_KXRoomManager)
#include "tst_KXRoomManager.moc"
