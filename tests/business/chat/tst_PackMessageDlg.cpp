/*
 * Checks the dialog that fetches a pack of forwarded chat records from the server and shows them
 * as a transcript. The chat rig, the fake server and one known room are set up once, and only the
 * fake is reset between tests. Each test sets the pack answer, calls loadPack and waits until the
 * view lists the expected ids. It then looks at the request sent and at what was, or was not,
 * stored in the client's rooms.
 */
#include "business/chat/PackMessageDlg.h"

#include "business/chat/CTRVGraphicsView.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IKXCodec.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "ui/CKXChatViewItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

// kRoom is added to the client in initTestCase and kOtherRoom never is; that difference is what
// the two room tests rest on.
const QString kRoom = QStringLiteral("tev_1_pack@muc.kx.test");
const QString kOtherRoom = QStringLiteral("tev_2_elsewhere@muc.kx.test");
const QString kPackPath = QStringLiteral("/trv2/rms014");

// Looked up at each call and not kept in a static, so the platform is not touched before the rig
// has started.
IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A record as the server lists it: the sender's IM address, the time in
// milliseconds and the chat body.
QJsonObject record(const QString &id, unsigned type, const QString &sender, quint64 ms, const QString &text)
{
    // The encoded body names a different room from the one the pack is loaded for, so the test can
    // tell which of the two the dialog stores. The sender goes into the body bare, but into the
    // record with the domain added.
    KXMessage message;
    message.setID(id);
    message.setType(type);
    message.setSenderId(sender);
    message.setSessionId(QStringLiteral("someone-else@muc.kx.test"));
    ChatMessage(message).setText(text);
    const QString body = KXPlatform::instance()->getCodecImpl()->encode(message);
    return QJsonObject{{QStringLiteral("sengderJid"), sender + KXConfiger::instance()->getDomain()},
                       {QStringLiteral("ts"), QString::number(ms)},
                       {QStringLiteral("body"), body}};
}

// Three records with rising times. p2 has another type and no text, which shows that such a record
// is neither skipped nor turned into a text message.
QString packReply()
{
    const QJsonArray records{record(QStringLiteral("p1"), 2, QStringLiteral("201"), 1765000001000, QStringLiteral("刹车片有货")),
                             record(QStringLiteral("p2"), 9, QStringLiteral("202"), 1765000002000, QString()),
                             record(QStringLiteral("p3"), 2, QStringLiteral("100"), 1765000003000, QStringLiteral("好的"))};
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("msgList"), records}});
}

// Ids in the order of the view, so one compare catches a missing, doubled or misplaced record.
QStringList shownIds(CTRVGraphicsView *view)
{
    QStringList ids;
    for (int i = 0; i < view->getCount(); ++i)
        ids.append(view->getItem(i)->getMsgID());
    return ids;
}

} // namespace

class tst_PackMessageDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roomOfTheUser();
    void roomTheUserIsNotIn();
    void failedAnswer_data();
    void failedAnswer();

private:
    // Declared first and so destroyed last: the rig that works in this directory is gone before
    // the directory is removed.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_PackMessageDlg::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The fake has to be running before its address can be handed to the configuration.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // A static setting, so it holds for each request this test program makes.
    ApiServiceBase::RetryInterval = 0;
    ChatSession room;
    room.setID(kRoom);
    QVERIFY(context()->OnAddSession(room));
}

void tst_PackMessageDlg::init()
{
    // Messages stored in kRoom are not cleared here and stay for the tests that follow.
    QVERIFY(m_fake.reset());
}

void tst_PackMessageDlg::roomOfTheUser()
{
    QVERIFY(m_fake.setRoute(kPackPath, KXJsonApiFake::Json, packReply()));
    // Opened twice: both dialogs show the records, the room holds each once.
    PackMessageDlg first;
    first.loadPack(kRoom, QStringLiteral("p1,p2,p3"));
    QTRY_COMPARE(shownIds(first.view()), (QStringList{"p1", "p2", "p3"}));
    PackMessageDlg second;
    second.loadPack(kRoom, QStringLiteral("p1,p2,p3"));
    QTRY_COMPARE(shownIds(second.view()), (QStringList{"p1", "p2", "p3"}));

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kPackPath);
    // The second dialog asks the server again, although the room already holds the records.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).value(QStringLiteral("text")).toString(), QStringLiteral("p1,p2,p3"));
    QCOMPARE(sent.at(0).value(QStringLiteral("roomId")).toString(), kRoom);

    ChatSession *room = ChatSession::getSession(kRoom);
    QVERIFY(room);
    // Three, not six: loading the same ids again must not add them a second time.
    QCOMPARE(room->getSortedMessages().size(), 3);
    ChatMessage *stored = room->getMessage(QStringLiteral("p1"));
    QVERIFY(stored);
    // The bare user id, the record's time, the packed room whatever the body said.
    QCOMPARE(stored->getSenderId(), QStringLiteral("201"));
    QCOMPARE(stored->getTime(), 1765000001000ull);
    QCOMPARE(stored->getSessionId(), kRoom);
    // The records carry no send status, so the dialog has to set it when it stores them.
    QCOMPARE(stored->getSendStatus(), KXMessage::Sent);
    QCOMPARE(room->getMessage(QStringLiteral("p2"))->getType(), 9u);
}

void tst_PackMessageDlg::roomTheUserIsNotIn()
{
    QVERIFY(m_fake.setRoute(kPackPath, KXJsonApiFake::Json, packReply()));
    PackMessageDlg dialog;
    // The request goes out even when the pack names no message.
    dialog.loadPack(kOtherRoom, QString());
    QTRY_COMPARE(shownIds(dialog.view()), (QStringList{"p1", "p2", "p3"}));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kPackPath).value(0).value(QStringLiteral("text")).toString(), QString());
    // Shown, but no conversation of that room appears in the client.
    QVERIFY(!context()->GetSession(kOtherRoom));
    QVERIFY(!ChatSession::getMessage(kOtherRoom, QStringLiteral("p1")));
    // Looked up in the view, since no session holds the message. The domain is cut from the sender
    // here too.
    QCOMPARE(dialog.view()->findMessage(QStringLiteral("p1"))->getSenderId(), QStringLiteral("201"));
}

void tst_PackMessageDlg::failedAnswer_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("failure"); // what the dialog says above the transcript; empty: nothing
    QTest::newRow("server error") << KXApiTestTools::reply(QStringLiteral("500"))
                                  << QStringLiteral("聊天记录加载失败：失败");
    QTest::newRow("a 200 that does not read") << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                                              << QStringLiteral("聊天记录加载失败：") + WriteVerdict::unreadText();
    // An empty list is a valid answer, so no failure is shown.
    QTest::newRow("no records") << KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("msgList"), QJsonArray()}})
                                << QString();
}

void tst_PackMessageDlg::failedAnswer()
{
    QFETCH(QString, reply);
    QFETCH(QString, failure);
    QVERIFY(m_fake.setRoute(kPackPath, KXJsonApiFake::Json, reply));
    PackMessageDlg dialog;
    dialog.loadPack(kRoom, QStringLiteral("p9"));
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kPackPath).size(), 1);
    // The request's task has handed its answer to the window thread.
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone covers only the worker's part; the answer it queued for this thread is delivered
    // by processEvents. In the row without records nothing visible changes, so there is nothing to
    // poll for.
    QCoreApplication::processEvents();
    // Stays 0 even when an earlier test left messages in kRoom: the view shows what the answer
    // brought, not what the room holds.
    QCOMPARE(dialog.view()->getCount(), 0);
    QCOMPARE(dialog.size(), QSize(540, 540));
    // A read that failed says so, never as an empty record; its link reads again.
    auto *line = dialog.findChild<CReadFailedLine *>();
    QVERIFY(line);
    // isHidden() reads the line's own flag, which works although the dialog is never shown.
    QCOMPARE(line->isHidden(), failure.isEmpty());
    if (failure.isEmpty())
        return;
    QCOMPARE(line->text(), failure);
    // Set before the click, so the second read succeeds. The fake does not look at the ids, which
    // is why asking for p9 brings p1 to p3.
    QVERIFY(m_fake.setRoute(kPackPath, KXJsonApiFake::Json, packReply()));
    line->retryButton()->click();
    QTRY_COMPARE(shownIds(dialog.view()), (QStringList{"p1", "p2", "p3"}));
    QVERIFY(line->isHidden());
    // Index 1 is the retry: the dialog must remember the ids from loadPack and ask for the same
    // ones.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kPackPath).value(1).value(QStringLiteral("text")).toString(),
             QStringLiteral("p9"));
}

QTEST_MAIN(tst_PackMessageDlg)
#include "tst_PackMessageDlg.moc"
