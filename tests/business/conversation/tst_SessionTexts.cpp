/*
 * Checks the short texts a session list shows, namely message previews and last times, and the
 * notices written into a room. The platform is initialised once with a stub process and in-memory
 * persistence, and user 100 is logged in. The cases share that context, so each room they add has
 * its own id. Texts are compared literally, which fixes prefixes and brackets as well as content.
 */
#include "business/conversation/SessionTexts.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/PushMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>


namespace {

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

class tst_SessionTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageDesc_data();
    void messageDesc();
    void lastDescriptions();
    void notices();

private:
    // Holds the application directory and kx.ini for the whole run; the directory is removed
    // together with the test object.
    QTemporaryDir m_dir;
};

// The login id set here returns in notices(), as the sender of the own notice and as the start of
// both message ids. The configured domain is the one the room addresses carry.
void tst_SessionTexts::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
}

void tst_SessionTexts::messageDesc_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("expected");
    // The own user's messages begin with 我：, a peer's text with the new-message mark and the nick.
    // A notice (12) names no sender, a pack (15) shows the link title in brackets, and a read
    // receipt (16) leaves nothing after the prefix.
    QTest::newRow("own picture") << 5 << QStringLiteral("100") << QStringLiteral("我：[图片]");
    QTest::newRow("peer text") << 2 << QStringLiteral("200") << QStringLiteral("【新消息】小李：hi");
    QTest::newRow("notice") << 12 << QStringLiteral("200") << QStringLiteral("[提示] hi");
    QTest::newRow("read receipt") << 16 << QStringLiteral("100") << QStringLiteral("我：");
    QTest::newRow("pack") << 15 << QStringLiteral("100") << QStringLiteral("我：[记录]");
    QTest::newRow("order") << 10 << QStringLiteral("100") << QStringLiteral("我：[订单]");
}

void tst_SessionTexts::messageDesc()
{
    QFETCH(int, type);
    QFETCH(QString, sender);
    QFETCH(QString, expected);
    // Text, link title and nick are the same in each row, so only type and sender can decide which
    // of them shows up.
    ChatMessage message;
    message.setType(unsigned(type));
    message.setSenderId(sender);
    message.setText(QStringLiteral("hi"));
    message.setContentParam(QStringLiteral("linkTitle"), QStringLiteral("记录"));
    message.setLocalParam(QStringLiteral("nick"), QStringLiteral("小李"));
    QCOMPARE(SessionTexts::getMessageDesc(&message, QStringLiteral("100")), expected);
    // A null message gives an empty text instead of a crash.
    QCOMPARE(SessionTexts::getMessageDesc(nullptr, QStringLiteral("100")), QString());
}

void tst_SessionTexts::lastDescriptions()
{
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    // 28800 seconds are eight hours, added to UTC so that the expectation does not depend on the
    // machine's time zone: 18:30 UTC is shown as 02:30.
    const QDateTime shownNow = nowUtc.addSecs(28800);
    ChatSession session;
    session.setID(QStringLiteral("tev_1_time@muc.kx.test"));
    // The descriptions look the session up by id, so the times have to be set on the stored
    // object, not on the local one.
    KXSession *stored = context()->OnAddSession(session);
    stored->setLastTime(0);
    // A last time of 0 counts as none and gives an empty text, not the start of the epoch.
    QCOMPARE(SessionTexts::getLastTimeDesc(session.getID()), QString());
    stored->setLastTime(quint64(nowUtc.toMSecsSinceEpoch()));
    QCOMPARE(SessionTexts::getLastTimeDesc(session.getID()), shownNow.toString(QStringLiteral("HH:mm")));
    QCOMPARE(SessionTexts::getLastTimeDesc(QStringLiteral("unknown")), QString());
    QCOMPARE(SessionTexts::getLastMessageDesc(QStringLiteral("unknown")), QString());
}

void tst_SessionTexts::notices()
{
    ChatSession room;
    room.setID(QStringLiteral("tev_1_notice@muc.kx.test"));
    context()->OnAddSession(room);

    SessionTexts::addNormalNotice(QStringLiteral("欢迎"), NoticeMessage::Own, room.getID());
    // No session has this id, so the notice has to vanish; the count of two below proves it.
    SessionTexts::addNormalNotice(QStringLiteral("无会话"), NoticeMessage::Own, QStringLiteral("unknown"));
    PushMessage push;
    push.content = QStringLiteral("邀请");
    // The link notice finds its room through this parameter, as the call itself passes no session
    // id.
    push.params.insert(QStringLiteral("roomId"), room.getID());
    push.params.insert(QStringLiteral("buId"), QStringLiteral("300"));
    SessionTexts::addLinkNotice(push, QStringLiteral("立即加入"), QStringLiteral("muc_directJoin"));

    const QList<KXMessage *> messages = ChatSession::getSession(room.getID())->getSortedMessages();
    QCOMPARE(messages.size(), 2);
    // The sender picks which pointer is filled, so the order of the list does not matter. Had both
    // notices the same sender, one pointer would stay null and the check after the loop would
    // fail.
    NoticeMessage *own = nullptr;
    NoticeMessage *link = nullptr;
    for (KXMessage *message : messages) {
        (message->getSenderId() == QStringLiteral("100") ? own : link) = static_cast<NoticeMessage *>(message);
        QVERIFY(message->getID().startsWith(QStringLiteral("100_")));
        QCOMPARE(message->getType(), 12u);
    }
    QVERIFY(own && link);
    QCOMPARE(own->text(), QStringLiteral("欢迎"));
    QCOMPARE(own->subtype(), int(NoticeMessage::Own));
    QCOMPARE(link->subtype(), int(NoticeMessage::All));
    QCOMPARE(link->linkText(), QStringLiteral("立即加入"));
    QCOMPARE(link->businessType(), QStringLiteral("muc_directJoin"));
    QCOMPARE(link->text(), QStringLiteral("邀请"));
}

// No window is needed, so a plain QCoreApplication runs these tests.
QTEST_GUILESS_MAIN(tst_SessionTexts)
#include "tst_SessionTexts.moc"
