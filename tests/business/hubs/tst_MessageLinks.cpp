/*
 * Checks how opening the link of a chat message turns into a script for the page and, in some
 * cases, a receipt sent to the room. The script text and the receipt rule are tested alone through
 * tables of rows; the last two tests go through openMessageLink and onChatItemNotify and watch the
 * shared EventMessageReceiver for posted events. The rig is started once and shared, so the test
 * that counts sent messages clears them first.
 */
#include "business/hubs/MessageLinks.h"

#include "business/context/UIEventType.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXChatTestRig.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A quote of each kind in every value, so that a value that could end a
// literal shows in the golden text.
const QString kRoom = QStringLiteral("r'\"1@muc");

// The values start with different characters, so a golden text shows which field each came from: L
// is linkId, N is linkNo, S is proSaleID. An empty business type is left unset.
ChatMessage documentMessage(unsigned type, const QString &businessType = QString())
{
    ChatMessage message;
    message.setID(QStringLiteral("m1"));
    message.setType(type);
    message.setSessionId(kRoom);
    message.setContentParam(QStringLiteral("linkId"), QStringLiteral("L'\"1"));
    message.setContentParam(QStringLiteral("linkOrganId"), QStringLiteral("O'\"2"));
    message.setContentParam(QStringLiteral("linkPrice"), QStringLiteral("9'\"5"));
    message.setContentParam(QStringLiteral("isParts"), QStringLiteral("P'\"1"));
    message.setContentParam(QStringLiteral("proSaleID"), QStringLiteral("S'\"3"));
    message.setContentParam(QStringLiteral("linkNo"), QStringLiteral("N'\"4"));
    if (!businessType.isEmpty())
        message.setBusinessType(businessType);
    return message;
}

} // namespace

class tst_MessageLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void script_data();
    void script();
    void receiptRule_data();
    void receiptRule();
    void openingPostsScriptAndSendsReceipt();
    void onlyCardAndViewNotificationsOpen();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
};

void tst_MessageLinks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_rig.start(m_dir.path()));
}

void tst_MessageLinks::script_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("businessType");
    QTest::addColumn<bool>("zibUser");
    QTest::addColumn<QString>("golden");

    // Shared head of the goldens whose argument is JSON text inside a script string, so double
    // quotes are escaped twice: the value L'"1 becomes L'\"1 in the JSON and L'\\\"1 in the
    // script. The single quote stays as it is, because a double one closes the literal. Keys stand
    // in alphabetical order.
    const QString open = QStringLiteral("window.jsBundle.openBusiness(");
    QTest::newRow("inquiry")
            << 8 << QString() << false
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"isParts\":\"P'\\\"1\",\"param\":{\"from\":\"chat\",\"inqUniqSN\":\"L'\\\"1\",\"isZIBUser\":\"0\",\"proSaleID\":\"S'\\\"3\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"inq\",\"uniqSn\":\"L'\\\"1\"}"))js");
    // The one row that passes true, which shows as isZIBUser 1; the number moves to quoUniqSN and
    // isParts is gone.
    QTest::newRow("quote, own account flagged")
            << 9 << QString() << true
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"param\":{\"from\":\"chat\",\"isZIBUser\":\"1\",\"proSaleID\":\"S'\\\"3\",\"quoUniqSN\":\"L'\\\"1\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"quo\",\"uniqSn\":\"L'\\\"1\"}"))js");
    QTest::newRow("order")
            << 10 << QString() << false
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"param\":{\"from\":\"chat\",\"isZIBUser\":\"0\",\"orderuniqsn\":\"L'\\\"1\",\"proSaleID\":\"S'\\\"3\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"order\",\"uniqSn\":\"L'\\\"1\"}"))js");
    // Here the argument is an object literal and not JSON text in a string, so one round of
    // escaping is enough: L'"1 is written L'\"1.
    QTest::newRow("goods link: the goods id is also the tab")
            << 11 << QString() << false
            << QStringLiteral(R"js(window.jsBundle.openPhpUrl("gor_detail",{"goodsid":"L'\"1","organid":"O'\"2","price":"9'\"5","tabKey":"L'\"1","type":"1"}))js");
    // The business type decides here: inqUniqSN takes linkNo (N'"4), while uniqSn still takes
    // linkId (L'"1).
    QTest::newRow("inquiry notice: its inquiry number")
            << 12 << QStringLiteral("noticeInquiry") << false
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"param\":{\"from\":\"chat\",\"inqUniqSN\":\"N'\\\"4\",\"isZIBUser\":\"0\",\"proSaleID\":\"S'\\\"3\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"inq\",\"uniqSn\":\"L'\\\"1\"}"))js");
    // Same message type as the row above, but with another business type the type is empty and
    // param carries no number.
    QTest::newRow("other notice: no type")
            << 12 << QStringLiteral("noticeQuote") << false
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"param\":{\"from\":\"chat\",\"isZIBUser\":\"0\",\"proSaleID\":\"S'\\\"3\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"\",\"uniqSn\":\"L'\\\"1\"}"))js");
    QTest::newRow("text message: no type")
            << 1 << QString() << false
            << open + QStringLiteral(R"js("{\"channel\":\"tev\",\"param\":{\"from\":\"chat\",\"isZIBUser\":\"0\",\"proSaleID\":\"S'\\\"3\"},\"roomId\":\"r'\\\"1@muc\",\"type\":\"\",\"uniqSn\":\"L'\\\"1\"}"))js");
}

void tst_MessageLinks::script()
{
    QFETCH(int, type);
    QFETCH(QString, businessType);
    QFETCH(bool, zibUser);
    QFETCH(QString, golden);
    QCOMPARE(messageLinkScript(documentMessage(unsigned(type), businessType), zibUser), golden);
}

void tst_MessageLinks::receiptRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("viewSession");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("roommates");
    QTest::addColumn<QString>("readmates");
    QTest::addColumn<bool>("receipt");

    // The account asking is 100 in each row. A receipt is due here because 100 is among the
    // roommates, is missing from readmates and is not the sender, and the view shows the message's
    // own room. The rows expecting false break one of these conditions or use a type that sends
    // none.
    QTest::newRow("unread room inquiry") << 8 << kRoom << "200" << "200,100" << "200" << true;
    QTest::newRow("unread text message") << 1 << kRoom << "200" << "100" << "" << true;
    QTest::newRow("already read") << 9 << kRoom << "200" << "200,100" << "100" << false;
    QTest::newRow("own message") << 10 << kRoom << "100" << "200,100" << "" << false;
    QTest::newRow("not a roommate") << 8 << kRoom << "200" << "200,300" << "" << false;
    QTest::newRow("opened from another view") << 8 << "other@muc" << "200" << "100" << "" << false;
    // This row and the next differ from the unread text message only in the type, so the type
    // alone turns the receipt down.
    QTest::newRow("notice") << 12 << kRoom << "200" << "100" << "" << false;
    QTest::newRow("goods link") << 11 << kRoom << "200" << "100" << "" << false;
}

void tst_MessageLinks::receiptRule()
{
    QFETCH(int, type);
    QFETCH(QString, viewSession);
    QFETCH(QString, sender);
    QFETCH(QString, roommates);
    QFETCH(QString, readmates);
    QFETCH(bool, receipt);

    ChatSession session;
    session.setID(viewSession);
    ChatMessage message = documentMessage(unsigned(type));
    message.setSenderId(sender);
    message.setRoommates(roommates);
    message.setReadmates(readmates);
    QCOMPARE(messageLinkNeedsReceipt(&session, &message, QStringLiteral("100")), receipt);
    // Repeated for each row, so a null session gives no receipt even where the row expects one.
    QVERIFY(!messageLinkNeedsReceipt(nullptr, &message, QStringLiteral("100")));
}

void tst_MessageLinks::openingPostsScriptAndSendsReceipt()
{
    m_rig.im->clearSent();
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    ChatSession session;
    session.setID(kRoom);
    ChatMessage message = documentMessage(8);
    message.setSenderId(QStringLiteral("200"));
    message.setRoommates(QStringLiteral("200,100"));

    openMessageLink(&session, &message);
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.first().at(0).toUInt(), unsigned(UIEventRunToolsScript));
    QCOMPARE(events.first().at(1).value<KXEventMessage>().getInfoString(), messageLinkScript(message, false));

    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first, kRoom);
    const ChatMessage receipt(sent.first().second);
    QCOMPARE(receipt.getType(), 16u);
    QCOMPARE(receipt.roomId(), kRoom);
    QCOMPARE(receipt.msgKey(), QStringLiteral("m1"));
    QCOMPARE(receipt.getSessionId(), kRoom);
    QCOMPARE(receipt.getID().size(), 32);

    openMessageLink(&session, nullptr);
    QCOMPARE(events.count(), 1);
}

void tst_MessageLinks::onlyCardAndViewNotificationsOpen()
{
    KXSession fresh;
    fresh.setID(QStringLiteral("s2") + KXConfiger::instance()->getMucDomain());
    // The context returns a base pointer, so the cast holds only while the session it creates is a
    // ChatSession.
    auto *session = static_cast<ChatSession *>(KXPlatform::instance()->getContextService()->OnAddSession(fresh));
    QVERIFY(session);
    ChatMessage message = documentMessage(9);
    message.setID(QStringLiteral("m9"));
    message.setSessionId(session->getID());
    KXPlatform::instance()->getContextService()->OnAddMessage(message, false);
    // A notification names its message by id alone, so the message has to be in the session before
    // one is sent.
    QVERIFY(session->getMessage(QStringLiteral("m9")));

    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    onChatItemNotify(5, session, QStringLiteral("m9"));
    QCOMPARE(events.count(), 0);
    onChatItemNotify(ChatItemCardPressed, session, QStringLiteral("m9"));
    onChatItemNotify(ChatItemViewAction, session, QStringLiteral("m9"));
    // Of the three calls two post an event: this id matches no message in the session.
    onChatItemNotify(ChatItemViewAction, session, QStringLiteral("unknown"));
    QCOMPARE(events.count(), 2);
}

QTEST_GUILESS_MAIN(tst_MessageLinks)
#include "tst_MessageLinks.moc"
