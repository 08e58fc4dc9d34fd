/*
 * Feeds platform events straight into the event receiver and checks what it does to the stored
 * room, which sound it asks for and which signals it emits. Each data row that needs a room gets
 * its own, named after the row, because all rows share one context. Some effects are immediate;
 * the report of changed members comes only after a pool task and a turn of the event loop. A last
 * case checks where the sound player turns when a sound file is missing.
 */
#include "business/hubs/EventMessageReceiver.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/SoundPlayer.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>

namespace {

const QString kRoom = QStringLiteral("tev_1_r42");
const QString kMe = QStringLiteral("u-me");
const QString kPeer = QStringLiteral("u-peer");
const QString kLeaving = QStringLiteral("u-leaving");
const QString kService = QStringLiteral("systemmucuser");
// A marker played before each event: if it is still the last sound afterwards, the receiver asked
// for none.
const QString kNoSound = QStringLiteral("(nothing asked for)");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A room of the context named after the running row, holding message.
ChatSession *addRoom(const QString &prefix, const QStringList &members, bool muted, ChatMessage message)
{
    // With its spaces removed, the row "peer's message" gives tev_1_r42peer'smessage. Row names
    // therefore have to stay distinct even without their spaces.
    const QString room = prefix + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '));
    ChatSession fresh;
    fresh.setID(room);
    for (const QString &member : members)
        fresh.addUser(member);
    fresh.setIsPmsoundMute(muted);
    // Marked as loaded from the start, so a cleared flag afterwards can only come from the
    // handling of the event.
    fresh.setDetailLoad(true);
    KXSession *session = context()->OnAddSession(fresh);
    if (!session)
        return nullptr;
    // The message is taken by value, so its id and session can be filled in here while the
    // caller's copy stays as it was. Callers rebuild the id as the room's id plus -m1.
    message.setID(room + QStringLiteral("-m1"));
    message.setSessionId(room);
    session->addMessage(message);
    return ChatSession::getSession(room);
}

// The types eventReceived() carried while the receiver handled one event.
QList<uint> handle(uint type, const QString &id, const QString &info)
{
    // The slot is called directly, so the list holds only signals emitted before it returns. A
    // test waiting for a later signal needs a spy of its own, as messageChanged() has.
    EventMessageReceiver *receiver = EventMessageReceiver::instance();
    QSignalSpy signalled(receiver, &EventMessageReceiver::eventReceived);
    KXEventMessage event;
    event.setID(id);
    event.setInfoString(info);
    receiver->on_message_event(type, event);
    QList<uint> types;
    for (const QList<QVariant> &emitted : signalled)
        types << emitted.at(0).toUInt();
    return types;
}

} // namespace

class tst_EventMessageReceiver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageAdded_data();
    void messageAdded();
    void messageChanged_data();
    void messageChanged();
    void otherEvents_data();
    void otherEvents();
    void missingSoundGoesToWavePlayer();

private:
    QTemporaryDir m_dir;
};

void tst_EventMessageReceiver::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    // The own id has to be in place before the events, since the receiver treats the user's own
    // messages differently.
    context()->GetMySelf()->setID(kMe);
    KXUser peer;
    peer.setID(kPeer);
    // The nick opens the text of a pin request: 老李请求置顶聊天.
    peer.setNick(QStringLiteral("老李"));
    context()->OnAddUser(peer);
    EventMessageReceiver::instance();
    QVERIFY(SoundPlayer::instance());
}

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
    QTest::newRow("member joined")      << kPeer << false << 12u << "muc_addmember"  << true  << "hi"               << true  << false;
    QTest::newRow("member left")        << kLeaving << false << 12u << "muc_removemember" << true << "hi"           << false << true;
    QTest::newRow("service removed one") << kService << false << 12u << "muc_removemember" << true << "hi"          << false << true;
    QTest::newRow("member removes other") << kPeer << false << 12u << "muc_removemember" << true << "hi"            << true  << true;
    QTest::newRow("own leave notice")   << kMe   << false << 12u << "muc_removemember" << false << "hi"             << true  << true;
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

    ChatMessage message;
    message.setSenderId(sender);
    message.setType(messageType);
    message.setText(QStringLiteral("hi"));
    message.setBusinessType(businessType);
    // Each row names the same leaver, so sender and business type alone decide whether that member
    // is removed.
    message.setLinkNo(kLeaving);
    ChatSession *room = addRoom(kRoom, {kMe, kLeaving}, muted, message);
    QVERIFY(room);
    const QString messageId = room->getID() + QStringLiteral("-m1");

    // Without this reset, the sound of the previous row would still be the last one and could pass
    // for this row's.
    SoundPlayer::instance()->play(kNoSound, false);
    // Exactly one signal is expected, even for rows that change the room or stay silent.
    QCOMPARE(handle(KXPlatformEvent::MessageAdded, room->getID(), messageId), QList<uint>{KXPlatformEvent::MessageAdded});
    QCOMPARE(SoundPlayer::instance()->lastSound().endsWith(QLatin1String("sound/tev_msg.mp3")), sound);
    // Read from the stored message, since the receiver changes that one and not the local object.
    QCOMPARE(room->getMessage(messageId)->getParam(QStringLiteral("text")).toString(), text);
    QCOMPARE(room->hasUser(kLeaving), leaverStays);
    QCOMPARE(room->isDetailLoad(), detailLoaded);
}

void tst_EventMessageReceiver::messageChanged_data()
{
    QTest::addColumn<QString>("roommates");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("membersReported");

    // The room holds u-a, u-b and the own user, unless the user left it.
    QTest::newRow("no roommates")          << "" << false << false;
    // The order of the named ids matters: u-a,u-b matches the room, while u-b,u-a counts as a
    // change although the members are the same. Naming the own id makes no difference, even after
    // the user has left.
    QTest::newRow("same, in sorted order") << "u-a,u-b" << false << false;
    QTest::newRow("own id named")          << "u-a,u-b,u-me" << false << false;
    QTest::newRow("same, reverse order")   << "u-b,u-a" << false << true;
    QTest::newRow("one more")              << "u-a,u-b,u-c" << false << true;
    QTest::newRow("left: own leave notice back") << "u-a,u-b,u-me" << true << false;
}

void tst_EventMessageReceiver::messageChanged()
{
    QFETCH(QString, roommates);
    QFETCH(bool, left);
    QFETCH(bool, membersReported);

    // A customer-service room: its details come from no server here.
    ChatMessage message;
    message.setSenderId(kPeer);
    message.setRoommates(roommates);
    // The members are added out of order on purpose, so the row with sorted roommates passes only
    // if the order of adding plays no part.
    const QStringList members = left ? QStringList{"u-b", "u-a"} : QStringList{"u-b", kMe, "u-a"};
    ChatSession *room = addRoom(QStringLiteral("tev_0_changed"), members, false, message);
    QVERIFY(room);

    // This spy stays connected after handle() has returned and so catches the report that follows
    // the pool task.
    QSignalSpy signalled(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    const QList<uint> types = handle(KXPlatformEvent::MessageUpdated, room->getID(), room->getID() + "-m1");
    // Whatever else is emitted during the call, the update itself has to be signalled last.
    QCOMPARE(types.last(), uint(KXPlatformEvent::MessageUpdated));
    // The details load on the pool; the members' report follows on this thread.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The update's own signal is in the list too, so the report is searched for by type instead of
    // counted.
    const bool reported = std::any_of(signalled.cbegin(), signalled.cend(), [](const QList<QVariant> &emitted) {
        return emitted.at(0).toUInt() == KXPlatformEvent::SessionMembersChanged;
    });
    QCOMPARE(reported, membersReported);
}

void tst_EventMessageReceiver::otherEvents_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("signalled");

    QTest::newRow("message of an unknown session") << uint(KXPlatformEvent::MessageAdded) << "nobody's" << false;
    // This is the room messageAdded() made for its first row, so the session is known and only the
    // message is missing.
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

    // The info string names no message in any row. Message events then stay silent, while login
    // and session events still pass on exactly one signal.
    QCOMPARE(handle(type, id, QStringLiteral("no-such-message")).size(), signalled ? 1 : 0);
}

void tst_EventMessageReceiver::missingSoundGoesToWavePlayer()
{
    QList<QPair<QString, bool>> waves;
    SoundPlayer::setWavePlayer([&waves](const QString &wave, bool interrupt) { waves.append({wave, interrupt}); });
    // The player captures waves by reference. The guard is declared after it and so runs first,
    // also when a failed comparison leaves early; the player is never left with a dangling
    // reference.
    const auto restore = qScopeGuard([] { SoundPlayer::setWavePlayer(nullptr); });
    const QString missing = m_dir.filePath(QStringLiteral("sound/none.mp3"));
    // The file does not exist, so each call falls back to the .wav of the same base name and hands
    // on its interrupt flag unchanged.
    SoundPlayer::instance()->play(missing, true);
    SoundPlayer::instance()->play(missing, false);
    const QString wave = m_dir.filePath(QStringLiteral("sound/none.wav"));
    QCOMPARE(waves, (QList<QPair<QString, bool>>{{wave, true}, {wave, false}}));
    // The sound remembered is the one asked for, not the .wav played in its place.
    QCOMPARE(SoundPlayer::instance()->lastSound(), missing);
}

QTEST_GUILESS_MAIN(tst_EventMessageReceiver)
#include "tst_EventMessageReceiver.moc"
