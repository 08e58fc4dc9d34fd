/*
 * Hands platform events directly to the receiver and checks what follows: the signal, the sound
 * asked for, and changes to the stored message, the member list and the room's detail flag. The
 * receiver, the sound player and the context are shared by all rows, so messageAdded gives each
 * row a room of its own and resets the last sound before the event. otherEvents covers which other
 * events are passed on and which are dropped.
 */
#include "business/shell/EventMessageReceiver.h"

#include "business/chat/ChatMessage.h"
#include "business/chat/ChatSession.h"
#include "business/shell/SoundPlayer.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kRoom = QStringLiteral("tev_1_r42");
const QString kMe = QStringLiteral("u-me");
const QString kPeer = QStringLiteral("u-peer");
const QString kLeaving = QStringLiteral("u-leaving");
const QString kService = QStringLiteral("systemmucuser");
// A marker played before each event, so that a sound left from an earlier row is not taken for a
// new one.
const QString kNoSound = QStringLiteral("(nothing asked for)");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

class tst_EventMessageReceiver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageAdded_data();
    void messageAdded();
    void otherEvents_data();
    void otherEvents();

private:
    QTemporaryDir m_dir;
};

void tst_EventMessageReceiver::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    context()->GetMySelf()->setID(kMe);
    KXUser peer;
    peer.setID(kPeer);
    // The receiver puts this nickname in front of the text of a pin request, as the "pin asked"
    // row expects.
    peer.setNick(QStringLiteral("老李"));
    context()->OnAddUser(peer);
    EventMessageReceiver::instance();
    QVERIFY(SoundPlayer::instance());
}

// The sound column follows one rule throughout: a sound is asked for unless the sender is the user
// or the room is muted. The other columns change only for certain notices of type 12, which the
// business type tells apart.
void tst_EventMessageReceiver::messageAdded_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<uint>("messageType");
    QTest::addColumn<QString>("businessType");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("text");        // the stored message's text afterwards
    QTest::addColumn<bool>("leaverStays");    // a member removal left the room as it was
    QTest::addColumn<bool>("detailLoaded");   // the room's details are not fetched again

    //                                     sender  muted  type  business            sound  text                   stays  loaded
    QTest::newRow("peer's message")     << kPeer << false << 1u << QString()         << true  << "hi"               << true  << true;
    QTest::newRow("own message")        << kMe   << false << 1u << QString()         << false << "hi"               << true  << true;
    QTest::newRow("muted room")         << kPeer << true  << 1u << QString()         << false << "hi"               << true  << true;
    // A join clears the detail flag, so that the room's details count as not loaded; no other row
    // does so.
    QTest::newRow("member joined")      << kPeer << false << 12u << "muc_addmember"  << true  << "hi"               << true  << false;
    // The notice names u-leaving as the member concerned. That member is taken out when it is also
    // the sender, or when the service user sends the notice; a removal sent by another member
    // changes nothing.
    QTest::newRow("member left")        << kLeaving << false << 12u << "muc_removemember" << true << "hi"           << false << true;
    QTest::newRow("service removed one") << kService << false << 12u << "muc_removemember" << true << "hi"          << false << true;
    QTest::newRow("member removes other") << kPeer << false << 12u << "muc_removemember" << true << "hi"            << true  << true;
    QTest::newRow("own leave notice")   << kMe   << false << 12u << "muc_removemember" << false << "hi"             << true  << true;
    // Muting stops the sound but not the new text, which is the sender's nickname followed by the
    // request. The user's own request keeps its text.
    QTest::newRow("pin asked, muted")   << kPeer << true  << 12u << "stickRoom"      << false << "老李请求置顶聊天" << true  << true;
    QTest::newRow("own pin request")    << kMe   << false << 12u << "stickRoom"      << false << "hi"               << true  << true;
    QTest::newRow("other notice")       << kPeer << false << 12u << "muc_other"      << true  << "hi"               << true  << true;
}

void tst_EventMessageReceiver::messageAdded()
{
    QFETCH(QString, sender);
    QFETCH(bool, muted);
    QFETCH(uint, messageType);
    QFETCH(QString, businessType);
    QFETCH(bool, sound);
    QFETCH(QString, text);
    QFETCH(bool, leaverStays);
    QFETCH(bool, detailLoaded);

    // Builds a separate room id from the row's name: "own message" gives tev_1_r42ownmessage.
    // otherEvents relies on this form to name the room of the first row.
    const QString room = kRoom + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '));
    ChatSession fresh;
    fresh.setID(room);
    fresh.addUser(kMe);
    fresh.addUser(kLeaving);
    fresh.setIsPmsoundMute(muted);
    // Starts as loaded, so a false value afterwards can only come from handling the event.
    fresh.setDetailLoad(true);
    KXSession *session = context()->OnAddSession(fresh);
    QVERIFY(session);
    ChatMessage message;
    message.setID(room + QStringLiteral("-m1"));
    message.setSessionId(room);
    message.setSenderId(sender);
    message.setType(messageType);
    message.setText(QStringLiteral("hi"));
    message.setBusinessType(businessType);
    // Set in every row, ordinary messages included, so the business type and the sender must
    // decide whether the member goes.
    message.setLinkNo(kLeaving);
    session->addMessage(message);

    SoundPlayer::instance()->play(kNoSound, false);
    EventMessageReceiver *receiver = EventMessageReceiver::instance();
    // Created after the session and message are in place, so it counts only what the event below
    // causes.
    QSignalSpy signalled(receiver, &EventMessageReceiver::eventReceived);
    // The event carries ids alone, the room in the id and the message in the info string; the
    // receiver has to look both up in the context.
    KXEventMessage event;
    event.setID(room);
    event.setInfoString(message.getID());
    receiver->on_message_event(KXPlatformEvent::MessageAdded, event);

    QCOMPARE(signalled.count(), 1);
    QCOMPARE(signalled.first().at(0).toUInt(), uint(KXPlatformEvent::MessageAdded));
    QCOMPARE(SoundPlayer::instance()->lastSound().endsWith(QLatin1String("sound/tev_msg.mp3")), sound);
    // Fetched again from the store, because the local message and session objects do not show what
    // the receiver changed.
    ChatSession *stored = ChatSession::getSession(room);
    QCOMPARE(stored->getMessage(message.getID())->getParam(QStringLiteral("text")).toString(), text);
    QCOMPARE(stored->hasUser(kLeaving), leaverStays);
    QCOMPARE(stored->isDetailLoad(), detailLoaded);
}

void tst_EventMessageReceiver::otherEvents_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("signalled");

    QTest::newRow("message of an unknown session") << uint(KXPlatformEvent::MessageAdded) << "nobody's" << false;
    // The first messageAdded row made this room, so the session is known and only the message is
    // not. That holds when messageAdded has run before.
    QTest::newRow("unknown message changed")       << uint(KXPlatformEvent::MessageUpdated) << kRoom + "peer'smessage" << false;
    QTest::newRow("push notice")                   << uint(KXPlatformEvent::NoticeAdded) << "no-such-notice" << false;
    QTest::newRow("login")                         << uint(KXPlatformEvent::LoginSucceeded) << "" << true;
    QTest::newRow("session added")                 << uint(KXPlatformEvent::SessionAdded) << kRoom << true;
}

void tst_EventMessageReceiver::otherEvents()
{
    QFETCH(uint, type);
    QFETCH(QString, id);
    QFETCH(bool, signalled);

    EventMessageReceiver *receiver = EventMessageReceiver::instance();
    QSignalSpy spy(receiver, &EventMessageReceiver::eventReceived);
    KXEventMessage event;
    event.setID(id);
    // No message has this id. The rows that still expect a signal show that their event types do
    // not need one.
    event.setInfoString(QStringLiteral("no-such-message"));
    receiver->on_message_event(type, event);
    QCOMPARE(spy.count(), signalled ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_EventMessageReceiver)
#include "tst_EventMessageReceiver.moc"
