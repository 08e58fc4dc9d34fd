/*
 * Exercises the chat transcript view against one test session, room1, whose messages are written
 * into the shared context service before a view is opened on it. Each test first rebuilds that
 * session, then creates a Transcript, a configured and shown view, and loads messages through the
 * view's own methods. Results are read back as the ids of the shown items, as message state, or as
 * what the fake IM, shell and HTTP server recorded. The join and contact card tests hold a server
 * or IM answer back, check what has and has not happened yet, then release it and wait for the
 * rest. initTestCase() has to run first, because it starts the rig and the fake server that the
 * tests share.
 */
#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/constants/KXBusiConstants.h"
#include "business/constants/KXBusiStatics.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/NoticeMessage.h"
#include "platform/core/KXSession.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/chat/KXChatItemTestKit.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QJsonObject>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString kSession = QStringLiteral("room1@muc.kx.test");
// In milliseconds, as setTime() takes it here. It is a whole number of seconds, so the division by
// 1000 in timeWindow() loses nothing.
constexpr quint64 kBaseMs = 1765000000000ull; // a present-day time

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A message of the test session, the i-th second after the base time.
KXMessage sessionMessage(const QString &id, unsigned type, int second, const QString &text = QString(),
                         const QString &sender = QStringLiteral("200"))
{
    KXMessage message;
    message.setID(id);
    message.setType(type);
    message.setSessionId(kSession);
    message.setSenderId(sender);
    message.setTime(kBaseMs + quint64(second) * 1000);
    message.setSendStatus(KXMessage::Sent);
    // The wrapper is a temporary, so the text stays in the returned message only because the
    // wrapper writes to the data that message itself holds. The same holds wherever a test sets a
    // parameter through ChatMessage(x).
    ChatMessage(message).setText(text);
    return message;
}

// Replaces the whole test session. The view reads messages through the context, so this has to run
// before a Transcript loads them.
void fillSession(const QList<KXMessage> &messages)
{
    // The tests share one context and one session id. Without the deletion, messages of an earlier
    // test would still be in the session and would upset the counts and id lists.
    if (KXSession *old = context()->GetSession(kSession))
        context()->OnDeleteSession(old);
    KXSession session;
    session.setID(kSession);
    session.setType(KXSessionChat);
    context()->OnAddSession(session);
    for (const KXMessage &message : messages)
        context()->OnAddMessage(message, false);
}

// The test session as a room the own user administers, holding one notice
// of kind with a link, from sender.
void fillJoinRoom(const QString &noticeId, const QString &sender, const QString &kind, const QString &text,
                  const QString &link)
{
    if (KXSession *old = context()->GetSession(kSession))
        context()->OnDeleteSession(old);
    KXSession room;
    room.setID(kSession);
    room.setType(KXSessionRoom);
    // User 100 is the own user. It is entered both as a member and as an administrator, which the
    // agree-to-join test builds on.
    room.addUser(QStringLiteral("100"));
    room.addAdmin(QStringLiteral("100"));
    context()->OnAddSession(room);
    NoticeMessage notice;
    notice.setID(noticeId);
    notice.setSessionId(kSession);
    notice.setSenderId(sender);
    notice.setTime(kBaseMs);
    notice.setSendStatus(KXMessage::Sent);
    notice.setBusinessType(kind);
    notice.setText(text);
    notice.setLinkText(link);
    context()->OnAddMessage(notice, false);
}

// Type 2 messages with ids t0, t1 and so on, one second apart, so that id order is also time
// order. texts(3) gives t0, t1, t2 at seconds 0, 1 and 2, which is what idRange(0, 3) lists.
QList<KXMessage> texts(int count)
{
    QList<KXMessage> messages;
    for (int i = 0; i < count; ++i)
        messages.append(sessionMessage(QStringLiteral("t%1").arg(i), 2, i, QStringLiteral("text %1").arg(i)));
    return messages;
}

// The ids follow the item order of the view, so a comparison with this list checks order and
// duplicates as well as presence.
QStringList shownIds(CTRVGraphicsView &view)
{
    QStringList ids;
    for (int i = 0; i < view.getCount(); ++i)
        ids.append(view.getItem(i)->getMsgID());
    return ids;
}

// Counterpart of texts(): idRange(3, 8) is t3 to t7. Equal bounds give an empty list, which the
// paging row past the end uses.
QStringList idRange(int from, int to) // to excluded
{
    QStringList ids;
    for (int i = from; i < to; ++i)
        ids.append(QStringLiteral("t%1").arg(i));
    return ids;
}

// Records what the transcript tells the user instead of showing it.
class RecordingView : public CTRVGraphicsView
{
public:
    using CTRVGraphicsView::CTRVGraphicsView;
    QStringList information;

protected:
    void showInformation(const QString &, const QString &text) override { information << text; }
};

// A view ready for use on the test session. It is made anew in each test, after the session has
// been filled, so no shown items carry over from one test to the next.
struct Transcript
{
    Transcript()
    {
        // The model access gets the same session id that the tests load. modelAccess() shows that
        // an access for another session finds nothing for these items.
        view.configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, new MyChatViewModelAccess(kSession), 1));
        view.resize(600, 400);
        view.show();
        // A window that does not get exposed leaves a warning and the test goes on, since a
        // constructor cannot report a QtTest failure to its caller.
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("transcript not exposed");
    }
    RecordingView view{nullptr};
};

// Right-clicks through the view's menu slot and reports the entries of the
// menu that opened (none: empty), closing it.
QStringList menuAt(CTRVGraphicsView &view, const QPoint &pos)
{
    QStringList entries;
    // Queued before the slot is called: a popup that runs its own event loop keeps the slot from
    // returning until it is closed, so the closing has to be waiting already.
    QTimer::singleShot(0, &view, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                entries.append(action->text());
            menu->close();
        }
    });
    view.on_customContextMenuRequested(pos);
    // When no menu opened, the timer has not fired yet. Running it here, while entries still
    // exists, keeps the lambda from writing to a dead local later.
    QCoreApplication::processEvents();
    return entries;
}

} // namespace

// QtTest runs the slots in the order declared here and calls each _data slot ahead of its test.
// The rig and the fake server live as long as the object, so what they record can reach from one
// test into the next unless it is cleared.
class tst_CTRVGraphicsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachMessageOnce();
    void paging_data();
    void paging();
    void pageStarts();
    void timeWindow();
    void keyword();
    void lastMessages();
    void uploadFinished_data();
    void uploadFinished();
    void transfersOfOtherSessionsAreIgnored();
    void downloadAndVoiceEnd();
    void modelAccess();
    void contextMenu();
    void wheelAtTheTop();
    void selectionMode();
    void agreedApplicantJoinsWithoutWaiting();
    void joinNoticeDoesNotHoldTheWindow_data();
    void joinNoticeDoesNotHoldTheWindow();
    void contactCardDoesNotHoldTheWindow();

private:
    // Declared before the rig, so it is destroyed after it: the directory the rig was started on
    // outlasts the rig.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_CTRVGraphicsView::initTestCase()
{
    useFallbackFont();
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The fake's address is known only once it has started, so the order matters. The /trv2 prefix
    // returns in the routes that the later tests set.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Keeps the API services from pausing between retries, which would only lengthen the tests.
    ApiServiceBase::RetryInterval = 0;
}

// A message has at most one item, however often it is loaded or added. Clearing the view forgets
// that, so the same message can be shown again.
void tst_CTRVGraphicsView::eachMessageOnce()
{
    fillSession(texts(3));
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    KXMessage *first = t.view.findMessage(QStringLiteral("t0"));
    QVERIFY(first);
    // t0 already has an item from the loads above, so the view must still hold three.
    t.view.addMessageItem(first, 1);
    QCOMPARE(shownIds(t.view), idRange(0, 3));
    QVERIFY(t.view.updateMessageItem(first));

    t.view.clearMessages();
    QCOMPARE(t.view.getCount(), 0);
    // No item is left to update, hence false. The message itself outlives the clearing, which is
    // why first can be added again below.
    QVERIFY(!t.view.updateMessageItem(first));
    t.view.addMessageItem(first, 0);
    QCOMPARE(shownIds(t.view), QStringList{QStringLiteral("t0")});
}

// A page holds 50 messages and start is an index into the session. The session has 120, so start
// 100 leaves t100 to t119, and start 120 leaves nothing.
void tst_CTRVGraphicsView::paging_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("first page") << false << 0 << 0 << 50;
    QTest::newRow("last, short page") << false << 100 << 100 << 120;
    QTest::newRow("past the end") << false << 120 << 0 << 0;
    // After setShowAllMessages() the start no longer counts: 100 is passed and t0 to t119 are
    // shown.
    QTest::newRow("bound session shows all") << true << 100 << 0 << 120;
}

void tst_CTRVGraphicsView::paging()
{
    QFETCH(bool, bound);
    QFETCH(int, start);
    QFETCH(int, from);
    QFETCH(int, to);

    // The same 120 messages serve all rows; only the way of binding and the start differ.
    fillSession(texts(120));
    Transcript t;
    if (bound)
        t.view.setShowAllMessages(ChatSession::getSession(kSession));
    else
        t.view.loadSessionMessages(kSession, 99); // binds, shows no type 99
    t.view.loadMessagePage(start, CTRVGraphicsView::kAllTypes);
    QCOMPARE(shownIds(t.view), idRange(from, to));
}

// The page position is state of the view and each call moves it, so the order of these lines is
// part of the test.
void tst_CTRVGraphicsView::pageStarts()
{
    fillSession(texts(120));
    Transcript t;
    t.view.loadSessionMessages(kSession, 99);
    // 120 messages less a page of 50 gives 70. The next page would start at 120, where there is
    // nothing, so nextPageStart() stays at 70.
    QCOMPARE(t.view.lastPageStart(), 70);
    QCOMPARE(t.view.nextPageStart(), 70);
    QCOMPARE(t.view.prevPageStart(), 20);
    // 20 less 50 would be negative and is held at 0, where a further step back stays too. From
    // there one step forward gives 50, and pageStart() reads it without moving.
    QCOMPARE(t.view.prevPageStart(), 0);
    QCOMPARE(t.view.prevPageStart(), 0);
    QCOMPARE(t.view.nextPageStart(), 50);
    QCOMPARE(t.view.pageStart(), 50);
}

// Both ends of the window are excluded. With the window from second 10 to second 20, a and e lie
// exactly on the ends and drop out, while b, c and d at 11, 12 and 19 remain.
void tst_CTRVGraphicsView::timeWindow()
{
    fillSession({sessionMessage(QStringLiteral("a"), 2, 10, QStringLiteral("x")),
                 sessionMessage(QStringLiteral("b"), 2, 11, QStringLiteral("x")),
                 sessionMessage(QStringLiteral("c"), 8, 12),
                 sessionMessage(QStringLiteral("d"), 2, 19, QStringLiteral("x")),
                 sessionMessage(QStringLiteral("e"), 2, 20, QStringLiteral("x"))});
    // The window is given in seconds while messages carry milliseconds. 1765000010 still fits an
    // unsigned 32-bit value.
    const uint from = uint(kBaseMs / 1000) + 10;
    const uint to = from + 10;
    Transcript t;
    t.view.loadSessionMessages(kSession, 99);
    int count = -1;
    // Type 2 leaves out c, which has type 8, so two messages match.
    t.view.loadMessagesByTime(from, to, 2, &count);
    QCOMPARE(count, 2);
    QCOMPARE(shownIds(t.view), (QStringList{"b", "d"}));
    t.view.loadMessagesByTime(from, to, CTRVGraphicsView::kAllTypes, &count);
    // The count is of matches, not of newly added items: b and d are counted again though they are
    // already shown. Only c is new, so it lands at the end although its time lies between theirs.
    QCOMPARE(count, 3);
    QCOMPARE(shownIds(t.view), (QStringList{"b", "d", "c"})); // shown once each
}

// The search respects case and looks at the text of type 2 messages. The card title, the file name
// and the notice text all contain the lower-case word and still must not be found.
void tst_CTRVGraphicsView::keyword()
{
    KXMessage card = sessionMessage(QStringLiteral("card"), 8, 2);
    ChatMessage(card).setContentParam(QStringLiteral("linkTitle"), QStringLiteral("brake"));
    KXMessage file = sessionMessage(QStringLiteral("file"), 6, 3);
    ChatMessage(file).setContentParam(QStringLiteral("name"), QStringLiteral("brake.xlsx"));
    fillSession({sessionMessage(QStringLiteral("upper"), 2, 0, QStringLiteral("Brake")),
                 sessionMessage(QStringLiteral("lower"), 2, 1, QStringLiteral("brake pads")), card, file,
                 sessionMessage(QStringLiteral("notice"), 12, 4, QStringLiteral("brake notice"))});
    Transcript t;
    t.view.loadSessionMessages(kSession, 99);
    int count = -1;
    t.view.searchMessages(QStringLiteral("Brake"), &count);
    QCOMPARE(count, 1);
    QCOMPARE(shownIds(t.view), QStringList{QStringLiteral("upper")});
    // Empties the view so that the next comparison sees the hits of the second search alone.
    t.view.clearMessages();
    t.view.searchMessages(QStringLiteral("brake"), &count);
    QCOMPARE(shownIds(t.view), QStringList{QStringLiteral("lower")});
}

// The number asked for applies after the type filter. Types alternate here, so the last five
// messages of any type hold just two texts, t6 and t7, while five of type 2 must reach back to t3.
void tst_CTRVGraphicsView::lastMessages()
{
    QList<KXMessage> messages;
    for (int i = 0; i < 8; ++i) {
        messages.append(sessionMessage(QStringLiteral("t%1").arg(i), 2, 2 * i, QStringLiteral("x")));
        messages.append(sessionMessage(QStringLiteral("c%1").arg(i), 8, 2 * i + 1));
    }
    fillSession(messages);
    Transcript t;
    t.view.loadSessionMessages(kSession, 99);
    // Zero means no messages, not no limit.
    QCOMPARE(t.view.lastMessages(0, CTRVGraphicsView::kAllTypes), 0);
    QCOMPARE(t.view.getCount(), 0);
    QCOMPARE(t.view.lastMessages(5, 2), 5);
    QCOMPARE(shownIds(t.view), idRange(3, 8));
}

void tst_CTRVGraphicsView::uploadFinished_data()
{
    QTest::addColumn<uint>("ret");
    QTest::addColumn<int>("fileState");
    QTest::addColumn<int>("sendStatus");

    // A finished upload does not make the message sent: the IM service
    // confirms that once it has the message.
    QTest::newRow("uploaded") << 200u << int(FileMessage::FileUploaded) << int(KXMessage::Sending);
    // The failure code becomes the largest unsigned value, as ret is unsigned. Unlike success, a
    // failed upload does settle the send status.
    QTest::newRow("failed") << uint(-1) << int(FileMessage::FileUploadFailed) << int(KXMessage::SendFailed);
}

// Follows one own file message through progress and finish, and checks the result both in the live
// message and in the database.
void tst_CTRVGraphicsView::uploadFinished()
{
    QFETCH(uint, ret);
    QFETCH(int, fileState);
    QFETCH(int, sendStatus);

    KXMessage upload = sessionMessage(QStringLiteral("up"), 6, 0, QString(), QStringLiteral("100"));
    upload.setSendStatus(KXMessage::Sending);
    fillSession({upload});
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    // The view's slots change the same message this pointer refers to, so the later reads through
    // file see their effect without another look-up.
    auto *file = static_cast<FileMessage *>(t.view.findMessage(QStringLiteral("up")));
    file->setFileState(FileMessage::FileUploading);

    KXFileInfo info;
    info.m_msgId = QStringLiteral("up");
    t.view.onUploadProgress(info, 40);
    QCOMPARE(file->fileProgress(), 40u);
    t.view.onUploadFinished(info, ret);
    QCOMPARE(file->fileState(), fileState);
    QCOMPARE(int(file->getSendStatus()), sendStatus);
    // Reads the message back from storage: a state changed only in memory would pass the checks
    // above and be lost at the next start.
    const QMap<QString, KXMessage> stored = KXPlatform::instance()->getDataPersistence()->LoadMessage(kSession, 10);
    QCOMPARE(stored.value(QStringLiteral("up")).getExtendParam(QStringLiteral("file_state"), QStringLiteral("business")).toInt(),
             fileState);
}

// The view finds the message by the id in the file info. An id it does not have, or an empty one,
// must neither crash nor touch the one file message shown, whose state stays 0.
void tst_CTRVGraphicsView::transfersOfOtherSessionsAreIgnored()
{
    fillSession({sessionMessage(QStringLiteral("mine"), 6, 0)});
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    KXFileInfo info;
    info.m_msgId = QStringLiteral("of-another-session");
    t.view.onUploadFinished(info, 200);
    t.view.onDownloadFinished(info, 200);
    info.m_msgId.clear();
    t.view.onUploadProgress(info, 50);
    QCOMPARE(static_cast<FileMessage *>(t.view.findMessage(QStringLiteral("mine")))->fileState(), 0);
}

// Covers two endings: a finished download turns the file state to local, and the end of playback
// takes the voice message from audio state 2 back to 1.
void tst_CTRVGraphicsView::downloadAndVoiceEnd()
{
    fillSession({sessionMessage(QStringLiteral("doc"), 6, 0), sessionMessage(QStringLiteral("voice"), 7, 1)});
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    auto *doc = static_cast<FileMessage *>(t.view.findMessage(QStringLiteral("doc")));
    const QString local = m_dir.filePath(QStringLiteral("doc.txt"));
    QFile out(local);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("content");
    // The file is closed before the download is reported, so its content is on disk when the view
    // handles the result.
    out.close();
    doc->setLocalPath(local);
    doc->setFileState(FileMessage::FileDownloading);
    KXFileInfo info;
    info.m_msgId = QStringLiteral("doc");
    t.view.onDownloadFinished(info, 200);
    QCOMPARE(doc->fileState(), int(FileMessage::FileLocal));

    auto *voice = static_cast<FileMessage *>(t.view.findMessage(QStringLiteral("voice")));
    voice->setAudioState(2);
    // The media status carries no message, so the view has to be told beforehand which one is
    // playing.
    t.view.setPlayingMessage(voice);
    t.view.OnMediaStatusChanged(StatusEnded);
    QCOMPARE(voice->audioState(), 1);
}

// Items stand in time order: 0 is the own message, 1 comes from the service, and 2 from the
// service with a nick of its own. That local nick wins over the general service name.
void tst_CTRVGraphicsView::modelAccess()
{
    KXMessage own = sessionMessage(QStringLiteral("own"), 2, 0, QStringLiteral("x"), QStringLiteral("100"));
    KXMessage service = sessionMessage(QStringLiteral("svc"), 2, 1, QStringLiteral("x"), QStringLiteral("service"));
    KXMessage carded = sessionMessage(QStringLiteral("card"), 2, 2, QStringLiteral("x"), QStringLiteral("service"));
    ChatMessage(carded).setLocalParam(QStringLiteral("nick"), QStringLiteral("小王"));
    fillSession({own, service, carded});
    context()->GetMySelf()->setNick(QStringLiteral("阿明"));
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    MyChatViewModelAccess access(kSession);

    CKXChatViewItem *svc = t.view.getItem(1);
    QCOMPARE(access.getAvatar(svc), QStringLiteral(":/Resources/msgpage/serviceHead.png"));
    QCOMPARE(access.getNick(svc), QStringLiteral("客服"));
    QCOMPARE(access.getNick(t.view.getItem(2)), QStringLiteral("小王"));
    QCOMPARE(access.getAvatar(t.view.getItem(0)), PERSON_SMALL_AVATAR); // no picture on disk
    QCOMPARE(access.getSendStatus(t.view.getItem(0)), int(KXMessage::Sent));
    QVERIFY(access.isAvatarActive(svc));

    // An access for another session does not find the item's message. It answers with -1, the
    // default avatar and a null nick instead of failing.
    MyChatViewModelAccess elsewhere(QStringLiteral("other-session"));
    QCOMPARE(elsewhere.getSendStatus(svc), -1);
    QCOMPARE(elsewhere.getAvatar(svc), PERSON_SMALL_AVATAR);
    QVERIFY(elsewhere.getNick(svc).isNull());
}

// Of these three kinds only the text offers a menu, and only when the click falls on its content.
// The right-click also selects the item.
void tst_CTRVGraphicsView::contextMenu()
{
    KXMessage goods = sessionMessage(QStringLiteral("goods"), 11, 1);
    fillSession({sessionMessage(QStringLiteral("text"), 2, 0, QStringLiteral("hello")), goods,
                 sessionMessage(QStringLiteral("notice"), 12, 2, QStringLiteral("a notice"))});
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    QCOMPARE(t.view.getCount(), 3);
    // Gives the centre of an item's content, or a point 100 to the right of it at the same height,
    // converted from scene to view coordinates as the menu slot takes them.
    auto viewPos = [&](int index, bool inside) {
        const QRectF content = t.view.getItem(index)->getContentRect();
        const QPointF scenePos = inside ? content.center() : QPointF(content.right() + 100, content.center().y());
        return t.view.mapFromScene(scenePos);
    };
    QCOMPARE(menuAt(t.view, viewPos(0, true)), (QStringList{"复制", "转发"}));
    QVERIFY(t.view.getItem(0)->isSelected());
    QCOMPARE(menuAt(t.view, viewPos(0, false)), QStringList());
    QCOMPARE(menuAt(t.view, viewPos(1, true)), QStringList());
    QCOMPARE(menuAt(t.view, viewPos(2, true)), QStringList());
}

// Sixty messages are far more than a 400-pixel view can show, so there is something to scroll.
// Turning up at the top must leave the bar at 0, and turning down must still move it.
void tst_CTRVGraphicsView::wheelAtTheTop()
{
    fillSession(texts(60));
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    QScrollBar *bar = t.view.verticalScrollBar();
    bar->setValue(0);
    const QPoint center = t.view.viewport()->rect().center();
    auto wheel = [&](int delta) {
        // A scroll area gets its wheel events through the viewport, so the event is sent there. A
        // positive vertical delta means upwards.
        QWheelEvent event(center, t.view.viewport()->mapToGlobal(center), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t.view.viewport(), &event);
    };
    wheel(120);
    QCOMPARE(bar->value(), 0);
    wheel(-120);
    QVERIFY(bar->value() > 0);
}

// Entering selection mode moves the content of items that can be chosen 30 to the right. Leaving
// it moves them back and drops the selection.
void tst_CTRVGraphicsView::selectionMode()
{
    fillSession({sessionMessage(QStringLiteral("text"), 2, 0, QStringLiteral("hello")),
                 sessionMessage(QStringLiteral("card"), 8, 1)});
    Transcript t;
    t.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    auto *text = dynamic_cast<CKXChatViewItemTalk *>(t.view.getItem(0));
    auto *card = dynamic_cast<CKXChatViewItemTalk *>(t.view.getItem(1));
    // Taken before the mode changes, because the later checks are relative to these positions.
    const double textLeft = text->getContentRect().left();
    const double cardLeft = card->getContentRect().left();

    t.view.setMultiSelect(true, false);
    QCOMPARE(text->getContentRect().left(), textLeft + 30);
    QCOMPARE(card->getContentRect().left(), cardLeft); // cards cannot be chosen
    text->toggleSelected();
    QCOMPARE(t.view.selectedItems(), QStringList{QStringLiteral("text")});

    t.view.setMultiSelect(false, true);
    QVERIFY(!t.view.isSelectMode());
    QCOMPARE(text->getContentRect().left(), textLeft);
    QCOMPARE(t.view.selectedItems(), QStringList());
}

// The tests defined below the macro run as well: QtTest finds them through the class's
// meta-object, not by their place in the file.
QTEST_MAIN(tst_CTRVGraphicsView)
// An administrator lets an applicant in: the member joins once the server
// agreed, and the IM room's answer is not waited for.
void tst_CTRVGraphicsView::agreedApplicantJoinsWithoutWaiting()
{
    fillJoinRoom(QStringLiteral("apply1"), QStringLiteral("201"), QStringLiteral("muc_agreejoin"),
                 QStringLiteral("nick201 申请加入"), QStringLiteral("同意"));
    // The server's agreement comes at once, so the only answer still outstanding in this test is
    // that of the IM room.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms013"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"))));
    Transcript transcript;
    transcript.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    QVERIFY(shownIds(transcript.view).contains(QStringLiteral("apply1")));
    CKXChatViewItem *item = transcript.view.getItem(shownIds(transcript.view).indexOf(QStringLiteral("apply1")));

    // Must precede the click on the link. With the answer held, a member found in the session can
    // only have been added without waiting for it.
    m_rig.im->holdMemberChanges();
    transcript.view.OnItemNotifyIn(ChatItem::AgreeJoinEvent, item);
    QTRY_VERIFY(m_rig.im->calls().contains(QStringLiteral("AddMembers:") + kSession));
    // The change is still pending at this point, which gives the membership check on the next line
    // its meaning.
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(context()->GetSession(kSession)->members().contains(QStringLiteral("201")));
    QVERIFY(KXTestEnv::loopTurns());

    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 0);
    // The notice follows its own pause.
    QTRY_VERIFY(!m_rig.im->sent().isEmpty());
    QCOMPARE(NoticeMessage(m_rig.im->sent().last().second).businessType(), QStringLiteral("muc_addmember"));
}

// Each row holds the first request its event leads to: the application itself, or the look-up of
// an applicant the context does not know.
void tst_CTRVGraphicsView::joinNoticeDoesNotHoldTheWindow_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("kind");     // the notice's business type
    QTest::addColumn<QString>("heldPath"); // the request whose answer is held
    QTest::addColumn<QString>("answer");

    const QJsonObject applicant = KXApiTestTools::userRecord(QStringLiteral("209"), 49);
    QTest::newRow("apply to join") << int(ChatItem::ApplyJoinEvent) << "muc_applyjoin" << "/trv2/rms012"
                                   << KXApiTestTools::reply(QStringLiteral("200"));
    QTest::newRow("agree, applicant unknown") << int(ChatItem::AgreeJoinEvent) << "muc_agreejoin" << "/trv2/oum114"
                                              << KXApiTestTools::reply(QStringLiteral("200"), applicant);
}

// A notice's join link asks the server (or, for an applicant the context
// lacks, the user look-up) without holding the window; what follows the
// answer comes when it arrives.
void tst_CTRVGraphicsView::joinNoticeDoesNotHoldTheWindow()
{
    QFETCH(int, event);
    QFETCH(QString, kind);
    QFETCH(QString, heldPath);
    QFETCH(QString, answer);
    fillJoinRoom(QStringLiteral("join1"), QStringLiteral("209"), kind, QStringLiteral("加入聊天"), QStringLiteral("加入"));
    // In the agree row this request follows the look-up and is answered at once, so releasing the
    // look-up is enough to let the whole chain finish.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms013"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.setRoute(heldPath, KXJsonApiFake::Hold, answer, 20));
    Transcript transcript;
    transcript.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    CKXChatViewItem *item = transcript.view.getItem(shownIds(transcript.view).indexOf(QStringLiteral("join1")));
    QVERIFY(item);
    // The rig is shared and the preceding test leaves a sent notice behind, which would break the
    // check below that nothing was sent.
    m_rig.im->clearSent();

    transcript.view.OnItemNotifyIn(event, item);
    // Waits until the request has reached the server. Before that, the checks for missing effects
    // would prove nothing.
    QTRY_VERIFY(!m_fake.requests(heldPath).isEmpty());
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(transcript.view.information.isEmpty());
    QVERIFY(!context()->GetUser(QStringLiteral("209")));
    QVERIFY(m_rig.im->sent().isEmpty());

    QVERIFY(m_fake.release(heldPath));
    if (event == ChatItem::ApplyJoinEvent) {
        QTRY_COMPARE(transcript.view.information, QStringList{QStringLiteral("发送申请成功，等待同意！")});
        // A successful application also removes the link text from the stored notice.
        QCOMPARE(ChatSession::getMessage(kSession, QStringLiteral("join1"))->linkText(), QString());
    } else {
        QTRY_VERIFY(!m_rig.im->sent().isEmpty());
        // The nick and company in this text come from the user record just delivered, so the
        // notice cannot have been built before the look-up was answered.
        const QString text = NoticeMessage(m_rig.im->sent().last().second).text();
        QVERIFY2(text.endsWith(QStringLiteral(" 同意 小李-顺达 加入聊天")), qPrintable(text));
        QVERIFY(context()->GetUser(QStringLiteral("209")));
    }
}

// A contact card of a user the context lacks opens the chat with that user
// once the server has answered; the window does not wait for it.
void tst_CTRVGraphicsView::contactCardDoesNotHoldTheWindow()
{
    ChatMessage card(sessionMessage(QStringLiteral("card1"), KXMessageType::Card, 1));
    card.setContentParam(QStringLiteral("buId"), QStringLiteral("219"));
    fillSession({card});
    const QString userPath = QStringLiteral("/trv2/oum114");
    // Holds only requests whose body names user 219. Look-ups of other users share this path and
    // do not match the condition.
    QVERIFY(m_fake.setRouteWhen(userPath, QStringLiteral("\"219\""), KXJsonApiFake::Hold,
                                KXApiTestTools::reply(QStringLiteral("200"),
                                                      KXApiTestTools::userRecord(QStringLiteral("219"), 59))));
    // Counts the look-ups of user 219 alone, for the same reason. One click must lead to exactly
    // one.
    const auto cardUserAsked = [this, userPath] {
        int asked = 0;
        for (const KXJsonApiFake::Request &request : m_fake.requests(userPath))
            asked += request.body.contains(QStringLiteral("\"219\"")) ? 1 : 0;
        return asked;
    };
    Transcript transcript;
    transcript.view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    CKXChatViewItem *item = transcript.view.getItem(shownIds(transcript.view).indexOf(QStringLiteral("card1")));
    QVERIFY(item);
    // Drops earlier shell events, so that the one expected below is the one this card caused.
    m_rig.shell.clear();

    transcript.view.OnItemNotifyIn(ChatItem::ContactEvent, item);
    QTRY_COMPARE(cardUserAsked(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!context()->GetUser(QStringLiteral("219")));
    QVERIFY(m_rig.shell.events().isEmpty());

    QVERIFY(m_fake.release(userPath));
    QTRY_COMPARE(m_rig.shell.events().size(), 1);
    // The event's second part is the id of the opened session. It must lead to an existing session
    // that has the card's user as a member.
    const QString opened = m_rig.shell.events().first().second;
    QCOMPARE(m_rig.shell.events().first().first, unsigned(IChatShell::ShowSession));
    QVERIFY(ChatSession::getSession(opened));
    QVERIFY(ChatSession::getSession(opened)->members().contains(QStringLiteral("219")));
}

#include "tst_CTRVGraphicsView.moc"
