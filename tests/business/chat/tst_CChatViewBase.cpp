/*
 * Drives a chat page as a user would and checks what reaches the rig's IM object, what the context
 * stores and what the banners and labels show. The context and its sessions last for the whole
 * run, while each test and each data row gets a new page, so stored messages pile up and are
 * counted against a number taken beforehand. Connection and message events are posted by hand
 * through postEvent(), and stored() works out from the events a spy caught which messages were
 * filed.
 */
#include "business/chat/CChatViewBase.h"

#include "business/chat/ChatTip.h"
#include "business/chat/CMsgExpression.h"
#include "business/chat/CNetBreakTip.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/TextMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "ui/CKXRichEdit.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The session each test's page is opened on. It is filed once for the whole run, so what one test
// stores in it is still there for the next.
const QString kRoom = QStringLiteral("tev_1_page@muc.kx.test");
// A second session, there to show that the page leaves other sessions' events alone.
const QString kChat = QStringLiteral("organ_0_12_7");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

void addSession(const QString &id, KXSessionType type)
{
    KXSession session;
    session.setID(id);
    session.setType(type);
    context()->OnAddSession(session);
}

// Sends an event through the same receiver the page listens to. The tests check the page right
// after this returns, so they count on the event being handled within the call.
void postEvent(uint type, const QString &id, const QString &info = QString())
{
    KXEventMessage event;
    event.setID(id);
    event.setInfoString(info);
    EventMessageReceiver::instance()->notifyUIEvent(type, event);
}

// A page whose session page would add the duty staff; counts the requests.
class StaffPage : public CChatViewBase
{
    Q_OBJECT
public:
    using CChatViewBase::CChatViewBase;
    using CChatViewBase::setTitleLabels;
    // Rises once per request, so a test can tell an accepted question from a cancelled one, where
    // it must stay as it was.
    int staffRequests = 0;
public slots:
    void onAddIndoorStaff() { ++staffRequests; }
};

// The messages stored for the session since the spy started, in order.
QList<ChatMessage *> stored(const QSignalSpy &spy)
{
    // For a MessageAdded event the id is the session and the info string is the message id. The
    // message is then fetched from the context, so the pointers are to the stored messages and not
    // to copies.
    QList<ChatMessage *> messages;
    for (const QList<QVariant> &args : spy) {
        const auto event = args.at(1).value<KXEventMessage>();
        if (args.at(0).toUInt() == KXPlatformEvent::MessageAdded && event.getID() == kRoom)
            messages << ChatSession::getMessage(kRoom, event.getInfoString());
    }
    return messages;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each one and around each row of a _data() slot. A slot added here must leave the room fit for
// those after it.
class tst_CChatViewBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titleModeByRoom();
    void textIsStoredThenSent();
    void blankInputSendsNothing();
    void partsBecomeMessagesInOrder();
    void offlineKeepsInputAndShowsBanner();
    void offlineSendIsTold_data();
    void offlineSendIsTold();
    void keys_data();
    void keys();
    void sizeLimits_data();
    void sizeLimits();
    void pictureScaling_data();
    void pictureScaling();
    void messageEventsAfterLoad();
    void connectionBanners();
    void staffQuestionBanner();
    void titleLabels();
    void emoticonSendsSticker();
    void stickRequestIsOnlySent();
    void historyOpensAtNewestDay();
    void servicePhoneForCustomers();

private:
    QString writeFile(const QString &name, qint64 size);
    QString writeImage(const QString &name, int width, int height);
    QList<QPair<QString, KXMessage>> sentTo(const QString &session) const;

    // m_dir is handed to the rig at its start, while m_files takes the sample files the tests
    // send. Both are removed from disk when the test object goes.
    QTemporaryDir m_dir;
    QTemporaryDir m_files;
    KXChatTestRig m_rig;
    // Declared after m_rig, so it is destroyed before it, even where cleanup() has not run.
    std::unique_ptr<StaffPage> m_page;
};

// The sessions are filed only after the rig has started, and before init() builds the first page
// on kRoom.
void tst_CChatViewBase::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    addSession(kRoom, KXSessionRoom);
    addSession(kChat, KXSessionChat);
}

void tst_CChatViewBase::init()
{
    // Some tests leave the connection down, so it is put back up before the new page is built.
    m_rig.im->active = true;
    m_rig.im->clearSent();
    m_page = std::make_unique<StaffPage>(nullptr, kRoom);
    // A fixed size, because banner widths and the shortening of long titles depend on it.
    m_page->resize(735, 677);
}

void tst_CChatViewBase::cleanup()
{
    // Destroyed after each test, so that an old page does not answer the events the next test
    // posts.
    m_page.reset();
}

QString tst_CChatViewBase::writeFile(const QString &name, qint64 size)
{
    QFile file(m_files.filePath(name));
    // Setting the length is enough, as no content is written: even a file just over the limit is
    // made quickly. A failure gives a null path.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return file.fileName();
}

QString tst_CChatViewBase::writeImage(const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = m_files.filePath(name);
    // The image format follows from the suffix of the name. As in writeFile(), a null path means
    // that it could not be written.
    return image.save(path) ? path : QString();
}

QList<QPair<QString, KXMessage>> tst_CChatViewBase::sentTo(const QString &session) const
{
    // Keeps the order of sending, which partsBecomeMessagesInOrder() relies on.
    QList<QPair<QString, KXMessage>> result;
    for (const auto &entry : m_rig.im->sent()) {
        if (entry.first == session)
            result.append(entry);
    }
    return result;
}

void tst_CChatViewBase::titleModeByRoom()
{
    // Every session of the context is a room; a session unknown to it is not.
    QCOMPARE(m_page->findChild<CTRVGraphicsView *>("graphicsViewChat")->getTitleMode(), 13);
    CChatViewBase unknown(nullptr, QStringLiteral("tev_1_unknown@muc.kx.test"));
    QCOMPARE(unknown.findChild<CTRVGraphicsView *>("graphicsViewChat")->getTitleMode(), 5);
}

void tst_CChatViewBase::textIsStoredThenSent()
{
    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    // The spaces at both ends are there to show that the text is neither trimmed when sent nor
    // when stored.
    edit->setPlainText(QStringLiteral(" hello "));
    QTest::mouseClick(m_page->findChild<QPushButton *>("pushButtonSendMsg"), Qt::LeftButton);

    const auto sent = sentTo(kRoom);
    QCOMPARE(sent.size(), 1);
    const KXMessage &message = sent.first().second;
    // The id is the sender's id, an underscore and 32 hex digits, which keeps two messages of one
    // user apart.
    QVERIFY(QRegularExpression(QStringLiteral("^100_[0-9a-f]{32}$")).match(message.getID()).hasMatch());
    QCOMPARE(message.getSenderId(), QStringLiteral("100"));
    QCOMPARE(message.getType(), 2);
    QCOMPARE(ChatMessage(message).getParam(QStringLiteral("text")).toString(), QStringLiteral(" hello "));
    ChatMessage *stored = ChatSession::getMessage(kRoom, message.getID());
    QVERIFY(stored);
    // Handing the message over does not yet make it Sent; the stored one stands at Sending.
    QCOMPARE(stored->getSendStatus(), KXMessage::Sending);
    QVERIFY(edit->toPlainText().isEmpty());
}

void tst_CChatViewBase::blankInputSendsNothing()
{
    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    edit->setPlainText(QStringLiteral("  "));
    m_page->on_pushButtonSendMsg_clicked();
    QVERIFY(m_rig.im->sent().isEmpty());
    // Refused input is not cleared: the two spaces stay in the field.
    QCOMPARE(edit->toPlainText(), QStringLiteral("  "));

    // Blank text before an image is sent as it stands.
    edit->moveCursor(QTextCursor::End);
    edit->insertImage(writeImage(QStringLiteral("blank.png"), 20, 20));
    m_page->on_pushButtonSendMsg_clicked();
    const auto sent = sentTo(kRoom);
    // One message only, the text: the picture has to be uploaded before it can go out.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(ChatMessage(sent.first().second).getParam(QStringLiteral("text")).toString(), QStringLiteral("  "));
}

void tst_CChatViewBase::partsBecomeMessagesInOrder()
{
    // The spy must exist before the click, or the first MessageAdded events would be missed.
    QSignalSpy spy(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    edit->insertPlainText(QStringLiteral("one"));
    // 171 pixels is one more than the thumbnail's width of 170, so this picture has to be scaled
    // down.
    edit->insertImage(writeImage(QStringLiteral("part.png"), 171, 10));
    edit->insertPlainText(QStringLiteral("two"));
    m_page->on_pushButtonSendMsg_clicked();

    // Tries again for a while, since the messages need not all be stored when the click handler
    // returns.
    QTRY_COMPARE(stored(spy).size(), 3);
    const QList<ChatMessage *> messages = stored(spy);
    QList<int> types;
    QSet<QString> ids;
    for (ChatMessage *message : messages) {
        types << message->getType();
        ids << message->getID();
    }
    QCOMPARE(types, (QList<int>{2, 5, 2}));
    // Parts of one input made in the same moment must still get different ids.
    QCOMPARE(ids.size(), 3);

    // The texts leave at once; the picture waits for its upload.
    const auto sent = sentTo(kRoom);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).second.getID(), messages.at(0)->getID());
    QCOMPARE(sent.at(1).second.getID(), messages.at(2)->getID());
    auto *image = static_cast<ImageMessage *>(messages.at(1));
    QVERIFY(ChatPendingUploads::instance()->contains(image->getID()));
    QCOMPARE(image->fileState(), int(FileMessage::FileUploading));
    QVERIFY(QRegularExpression(QStringLiteral("^message/100_\\d+_\\d{4}\\.png$")).match(image->url()).hasMatch());
    // The height follows the width: 10 * 170 / 171 is 9.94, cut to 9. The width recorded below
    // stays that of the original picture.
    QCOMPARE(QImage(image->thumbLocalPath()).size(), QSize(170, 9));
    QCOMPARE(image->picWidth(), 171u);
}

void tst_CChatViewBase::offlineKeepsInputAndShowsBanner()
{
    m_rig.im->active = false;
    m_page->show();
    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    // The text, the file and the emoticon below are each refused, and none of them may use up what
    // was typed.
    edit->setPlainText(QStringLiteral("later"));
    m_page->on_pushButtonSendMsg_clicked();
    m_page->sendFile(writeFile(QStringLiteral("offline.txt"), 10));
    m_page->onExpressionSelected(0);
    QVERIFY(m_rig.im->sent().isEmpty());
    QCOMPARE(edit->toPlainText(), QStringLiteral("later"));
    auto *banner = m_page->findChild<CNetBreakTip *>();
    QVERIFY(banner && banner->isVisible());

    // Quick replies go out whatever the connection.
    m_page->OnSendQuickReply(QStringLiteral("稍等"));
    QCOMPARE(sentTo(kRoom).size(), 1);
}

void tst_CChatViewBase::offlineSendIsTold_data()
{
    // The value picks the way of sending in typeAndSend(), where anything it does not know counts
    // as the emoticon; a new way needs a branch there as well.
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("发送") << "发送";
    QTest::newRow("a file") << "file";
    QTest::newRow("a picture") << "picture";
    QTest::newRow("an emoticon") << "emoticon";
}

// Something sent while the IM connection is down: nothing goes out, the
// input keeps what was typed and the banner says why, until the connection
// is back; then the same line goes out.
void tst_CChatViewBase::offlineSendIsTold()
{
    QFETCH(QString, how);
    m_rig.im->active = false;
    m_page->show();
    auto *banner = m_page->findChild<CNetBreakTip *>();
    QVERIFY(banner && banner->isVisible());
    QCOMPARE(banner->text(), QStringLiteral("正在连接服务器......"));
    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    auto *send = m_page->findChild<QPushButton *>("pushButtonSendMsg");
    // The line is typed afresh whatever the way. A file, a picture or an emoticon does not use it,
    // so one check of the input serves for all five rows.
    const auto typeAndSend = [&](const QString &way) {
        edit->setPlainText(QStringLiteral("报价明天发"));
        edit->moveCursor(QTextCursor::End);
        if (way == QLatin1String("Enter"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (way == QStringLiteral("发送"))
            QTest::mouseClick(send, Qt::LeftButton);
        else if (way == QLatin1String("file"))
            m_page->sendFile(writeFile(QStringLiteral("offline.txt"), 10));
        else if (way == QLatin1String("picture"))
            m_page->sendPicture(writeImage(QStringLiteral("offline.png"), 40, 30));
        else
            m_page->onExpressionSelected(0);
    };
    typeAndSend(how);

    QVERIFY(m_rig.im->sent().isEmpty());
    QCOMPARE(edit->toPlainText(), QStringLiteral("报价明天发"));
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->text(), QStringLiteral("未连接服务器，消息未发送，连接恢复后请重新发送"));
    // No timer may be running: the warning has to stay until the connection is back.
    QVERIFY(!banner->closeTimer()->isActive());

    // Both steps are needed: sending goes by the flag, the banner by the event.
    m_rig.im->active = true;
    postEvent(KXPlatformEvent::ImConnected, QString());
    QCOMPARE(banner->text(), QStringLiteral("连接服务器成功！"));
    typeAndSend(QStringLiteral("发送"));
    const auto sent = sentTo(kRoom);
    // Exactly one message shows that the refused attempt was not queued to go out later by itself.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(ChatMessage(sent.first().second).getParam(QStringLiteral("text")).toString(), QStringLiteral("报价明天发"));
    QVERIFY(edit->toPlainText().isEmpty());
}

void tst_CChatViewBase::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    // What is left in the input: nothing once the text is sent, or "ab" with a line break where
    // the key only starts a new line.
    QTest::addColumn<QString>("text");

    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << QString();
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << QString();
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false
                                 << QStringLiteral("ab\n");
    QTest::newRow("shift+return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false
                                  << QStringLiteral("ab\n");
}

void tst_CChatViewBase::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    QFETCH(QString, text);

    auto *edit = m_page->findChild<CKXRichEdit *>("textEditSendMsg");
    edit->setPlainText(QStringLiteral("ab"));
    // setPlainText() leaves the cursor at the start, where a new line would come before "ab" and
    // not after it.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(sentTo(kRoom).size(), sends ? 1 : 0);
    QCOMPARE(edit->toPlainText(), text);
}

void tst_CChatViewBase::sizeLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    // The box expected, as title, colon and text; empty means that none may appear and the file is
    // accepted. The limit itself is still allowed, one byte more is not.
    QTest::addColumn<QString>("box");

    QTest::newRow("file at the limit") << "file" << CChatViewBase::kMaxFileSize << QString();
    QTest::newRow("file one byte over") << "file" << CChatViewBase::kMaxFileSize + 1
                                        << QStringLiteral("发送文件:文件大小超过限定范围(20M)");
    // The cast matters: Qt Test wants the type of a value to match its column, and a plain 0 is an
    // int.
    QTest::newRow("empty file") << "file" << qint64(0) << QStringLiteral("发送文件:文件不能为空");
    QTest::newRow("empty picture") << "picture" << qint64(0) << QStringLiteral("发送图片:图片不能为空");
}

void tst_CChatViewBase::sizeLimits()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, box);

    KXBoxAnswerer answerer;
    // Set before anything is sent, so that a box that comes up is closed by this button and its
    // title and text are kept for the check.
    answerer.setAnswer(QStringLiteral("dialogbase_btnClose"));
    const int before = ChatSession::getSession(kRoom)->getSortedMessages().size();
    const QString path = writeFile(QStringLiteral("limit.") + (kind == "file" ? "bin" : "png"), size);
    if (kind == "file")
        m_page->sendFile(path);
    else
        m_page->sendPicture(path);
    QStringList shown;
    for (int i = 0; i < answerer.texts.size(); ++i)
        shown << answerer.titles.at(i) + QLatin1Char(':') + answerer.texts.at(i);
    QCOMPARE(shown, box.isEmpty() ? QStringList() : QStringList{box});
    // An accepted file adds one message to the room and a refused one adds none. The count before
    // is needed because earlier rows have left theirs.
    QCOMPARE(ChatSession::getSession(kRoom)->getSortedMessages().size(), before + (box.isEmpty() ? 1 : 0));
}

void tst_CChatViewBase::pictureScaling_data()
{
    QTest::addColumn<QSize>("picture");
    // The size of the reduced copy, or an invalid size where none is to be made. With 800 by 800
    // as the bounds, 1600 by 400 is halved to 800 by 200.
    QTest::addColumn<QSize>("large");

    QTest::newRow("fits") << QSize(800, 800) << QSize();
    QTest::newRow("too wide") << QSize(1600, 400) << QSize(800, 200);
}

void tst_CChatViewBase::pictureScaling()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, large);

    QSignalSpy spy(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    const QString path = writeImage(QStringLiteral("pick.png"), picture.width(), picture.height());
    m_page->sendPicture(path);
    QTRY_COMPARE(stored(spy).size(), 1);
    auto *image = static_cast<ImageMessage *>(stored(spy).first());
    QCOMPARE(image->getType(), 5);
    // The message carries the size of the picture as picked, even when a smaller copy is made.
    QCOMPARE(QSize(int(image->picWidth()), int(image->picHeight())), picture);
    if (large.isValid()) {
        QVERIFY(image->thumb1000LocalPath() != path);
        // The name gives the bounds of 800 by 800, not the size that came out, which is 800 by 200
        // here.
        QVERIFY(image->thumb1000LocalPath().endsWith(image->url() + QStringLiteral("@800w_800h.png")));
        QCOMPARE(QImage(image->thumb1000LocalPath()).size(), large);
    } else {
        // A picture within the bounds is not copied: the path is that of the picked file itself.
        QCOMPARE(image->thumb1000LocalPath(), path);
    }
}

void tst_CChatViewBase::messageEventsAfterLoad()
{
    auto *view = m_page->findChild<CTRVGraphicsView *>("graphicsViewChat");
    TextMessage early;
    early.setID(QStringLiteral("early"));
    early.setSessionId(kRoom);
    early.setText(QStringLiteral("before the load"));
    context()->OnAddMessage(early, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, early.getID());
    // Until the session has been loaded, an event for a single message adds nothing to the view;
    // the load below brings the message in with the rest.
    QVERIFY(!view->findMessage(early.getID()));

    postEvent(KXPlatformEvent::SessionDataChanged, kRoom);
    QVERIFY(view->findMessage(early.getID()));
    const int shown = view->getCount();

    TextMessage later;
    later.setID(QStringLiteral("later"));
    later.setSessionId(kRoom);
    later.setText(QStringLiteral("after the load"));
    // Stored before the event is posted, as the event carries only ids and the message itself has
    // to be found in the context.
    context()->OnAddMessage(later, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, later.getID());
    // The same message announced twice, and then under another session, must still give a single
    // new item, so the count goes up by one.
    postEvent(KXPlatformEvent::MessageAdded, kRoom, later.getID());
    postEvent(KXPlatformEvent::MessageAdded, kChat, later.getID());
    QCOMPARE(view->getCount(), shown + 1);
    QVERIFY(view->findMessage(later.getID()));
}

void tst_CChatViewBase::connectionBanners()
{
    m_rig.im->active = false;
    m_page->show();
    auto *banner = m_page->findChild<CNetBreakTip *>();
    QVERIFY(banner && banner->isVisible());
    QCOMPARE(banner->text(), QStringLiteral("正在连接服务器......"));
    QCOMPARE(banner->width(), m_page->findChild<QWidget *>("graphicsViewChat")->width());

    // The connection events concern every page, whatever their id.
    postEvent(KXPlatformEvent::ImConnected, QStringLiteral("elsewhere"));
    QCOMPARE(banner->text(), QStringLiteral("连接服务器成功！"));
    QVERIFY(banner->closeTimer()->isActive());
    // A success message closes by itself after 3000 ms, that is three seconds.
    QCOMPARE(banner->closeTimer()->interval(), 3000);

    postEvent(KXPlatformEvent::ImDisconnected, QString());
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->text(), QStringLiteral("您已断开与服务器的连接，正在重新连接..."));
    // The timer started by the success message must be stopped here, or it would hide the banner
    // while the connection is still down.
    QVERIFY(!banner->closeTimer()->isActive());

    postEvent(KXPlatformEvent::ImReconnected, QString());
    QCOMPARE(banner->text(), QStringLiteral("连接服务器成功！"));
    QVERIFY(banner->closeTimer()->isActive());

    m_page->resize(900, 677);
    // The layout may pass on the new width only after resize() returns, so the check is tried
    // again for a while.
    QTRY_COMPARE(banner->width(), m_page->findChild<QWidget *>("groupBoxChatView")->width());
    m_page->hide();
    QVERIFY(!banner->isVisible());
}

void tst_CChatViewBase::staffQuestionBanner()
{
    ChatSession *session = ChatSession::getSession(kRoom);
    // User 300 is on duty and not yet in the room, which is what makes the page ask.
    session->setDutyMap({{QStringLiteral("12"), QStringLiteral("300")}});
    m_page->show();
    m_page->onInitCompleted(session);
    auto *tip = m_page->findChild<ChatTip *>();
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(tip->text(), QStringLiteral("是否将内勤加入聊天？"));
    QTest::mouseClick(tip->okButton(), Qt::LeftButton);
    QCOMPARE(m_page->staffRequests, 1);
    QVERIFY(!tip->isVisible());

    m_page->showChatTip(QStringLiteral("提示："), QString(65, QLatin1Char('x')));
    // 65 letters without a space must be broken into three lines. With full lines that means 22 to
    // 32 letters each: 33 would give two lines, 21 would give four.
    QCOMPARE(shownToolTip(tip->findChildren<QLabel *>().at(1)->toolTip()).split(QLatin1Char('\n')).size(), 3);
    QTest::mouseClick(tip->cancelButton(), Qt::LeftButton);
    // Cancel closes the banner as OK does, but the count stays at 1.
    QCOMPARE(m_page->staffRequests, 1);
    QVERIFY(!tip->isVisible());

    // A duty member already in the room is not asked for.
    session->addUser(QStringLiteral("300"));
    m_page->onInitCompleted(session);
    QVERIFY(!tip->isVisible());
    // The session outlives this test, so the duty map is emptied to keep the question from coming
    // up on later pages.
    session->setDutyMap({});
}

void tst_CChatViewBase::titleLabels()
{
    auto label = [this](const char *name) { return m_page->findChild<QLabel *>(name); };
    m_page->setTitleLabels({QStringLiteral("甲"), QStringLiteral("乙")}, QString());
    QCOMPARE(label("labelOrgan1")->text(), QStringLiteral("甲"));
    QCOMPARE(label("labelNick1")->text(), QStringLiteral("乙"));

    // Three names do not fit the pair of labels, so the text set before stays as it was.
    m_page->setTitleLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, QString());
    QCOMPARE(label("labelOrgan1")->text(), QStringLiteral("甲"));

    // 120 wide characters do not fit the page's width. The label then ends in an ellipsis, and the
    // tooltip carries the full title.
    const QString longTitle(120, QChar(0x4e2d));
    m_page->setTitleLabels({longTitle}, QStringLiteral("配件群"));
    QVERIFY(label("labelTitle")->text().endsWith(QChar(0x2026)));
    QCOMPARE(shownToolTip(label("labelTitle")->toolTip()), longTitle);
    // The page is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(!label("labelGroup")->isHidden());
    QCOMPARE(label("labelGroup")->text(), QStringLiteral("配件群"));
}

void tst_CChatViewBase::emoticonSendsSticker()
{
    m_page->show();
    QTest::mouseClick(m_page->findChild<QCheckBox *>("pushButtonEmotion"), Qt::LeftButton);
    CMsgExpression *picker = nullptr;
    // The picker is a window of its own, so it is looked for among the top-level widgets, and only
    // a visible one counts.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = dynamic_cast<CMsgExpression *>(widget); found && found->isVisible())
            picker = found;
    }
    QVERIFY(picker);
    picker->buttonGroup->button(0)->click();
    QVERIFY(!picker->isVisible());
    const auto sent = sentTo(kRoom);
    QCOMPARE(sent.size(), 1);
    // An emoticon travels as a text message with its name in square brackets.
    QCOMPARE(ChatMessage(sent.first().second).getParam(QStringLiteral("text")).toString(), QStringLiteral("[尴尬]"));
}

void tst_CChatViewBase::stickRequestIsOnlySent()
{
    m_rig.im->active = false; // not looked at
    // The request must leave no trace in the user's own transcript, so the count is taken first
    // and compared at the end.
    const int before = ChatSession::getSession(kRoom)->getSortedMessages().size();
    m_page->on_pushButtonApplyStick_clicked(false);
    const auto sent = sentTo(kRoom);
    QCOMPARE(sent.size(), 1);
    const ChatMessage notice(sent.first().second);
    QCOMPARE(notice.getType(), 12);
    QCOMPARE(notice.getParam(QStringLiteral("text")).toString(), QStringLiteral("阿明请求对方置顶聊天"));
    QCOMPARE(notice.businessType(), QStringLiteral("stickRoom"));
    QCOMPARE(notice.subtype(), 0);
    QVERIFY(notice.getID().startsWith(QStringLiteral("100_")));
    QCOMPARE(ChatSession::getSession(kRoom)->getSortedMessages().size(), before);
}

void tst_CChatViewBase::historyOpensAtNewestDay()
{
    // A room of its own, because messages left in kRoom by other tests would decide the day that
    // is opened.
    const QString empty = QStringLiteral("tev_1_quiet@muc.kx.test");
    addSession(empty, KXSessionRoom);
    CChatViewBase quiet(nullptr, empty);
    m_rig.shell.histories.clear();
    quiet.on_pushButtonMsgRecord_clicked(false);

    TextMessage old;
    old.setID(QStringLiteral("old"));
    old.setSessionId(empty);
    // Noon is far from midnight on both sides, so a change of time zone is less likely to shift
    // the day: noon UTC is 20:00 in Beijing, still 9 March.
    old.setTime(quint64(QDateTime(QDate(2024, 3, 9), QTime(12, 0)).toMSecsSinceEpoch()));
    context()->OnAddMessage(old, false);
    quiet.on_pushButtonMsgRecord_clicked(false);

    // Both clicks are recorded in order: without a message the history opens at today's date in
    // Beijing, and with one at the day of that message.
    QCOMPARE(m_rig.shell.histories, (QList<QPair<QString, QDate>>{{empty, BeiJingTime::today()},
                                                                  {empty, QDate(2024, 3, 9)}}));
}

void tst_CChatViewBase::servicePhoneForCustomers()
{
    const QString service = QStringLiteral("tev_0_help@muc.kx.test");
    addSession(service, KXSessionRoom);
    // Set before the click, since the window is expected to show the number the shell gives.
    m_rig.shell.phone = QStringLiteral("400-800-1234");
    CChatViewBase page(nullptr, service);
    page.on_pushButtonPhone_clicked(false);
    MsgPhoneWnd *phone = KXChatTestRig::shownPhoneWindow();
    QVERIFY(phone);
    QCOMPARE(phone->phone(), QStringLiteral("400-800-1234"));
}

// The Q_OBJECT classes are defined in this .cpp, so their moc output has to be included after
// them; without it the test would not link.
QTEST_MAIN(tst_CChatViewBase)
#include "tst_CChatViewBase.moc"
