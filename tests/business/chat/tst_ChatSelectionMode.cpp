/*
 * Drives the chat page's selection mode: ticking messages in the transcript, then forwarding,
 * saving or collecting them. One rig, its three rooms and three messages are set up once and
 * shared, so a change to a stored message is seen by later tests. Before each test a new page
 * loads the room and enters selection mode; messages must be loaded first, because an empty
 * transcript refuses the mode. Choices that would come from dialogs are supplied by a subclass of
 * the page and by a box answerer, and results are read from the rig's list of sent messages, the
 * stored messages and the disk.
 */
#include "business/chat/CChatViewBase.h"

#include "business/chat/CTRVGraphicsView.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "ui/CKXChatViewItem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kRoom = QStringLiteral("tev_1_select@muc.kx.test");
const QString kTargetA = QStringLiteral("tev_1_targeta@muc.kx.test");
const QString kTargetB = QStringLiteral("tev_1_targetb@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

void addSession(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
}

// The target and folder choices a user would make in the dialogs.
class SelectingPage : public CChatViewBase
{
public:
    using CChatViewBase::CChatViewBase;
    // Set by a test before it forwards. Left empty, chooseForwardTargets() returns false.
    QList<ForwardTarget> targets;
    QString folder;
    // Lets a test prove that the page gave up before asking for a folder.
    int folderRequests = 0;

protected:
    bool chooseForwardTargets(QList<ForwardTarget> &chosen) override
    {
        chosen = targets;
        return !targets.isEmpty();
    }
    QString chooseSaveFolder() override
    {
        ++folderRequests;
        return folder;
    }
};

} // namespace

class tst_ChatSelectionMode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyTranscriptStaysInSendMode();
    void nothingTicked_data();
    void nothingTicked();
    void forwardMakesIndependentCopies();
    void saveRefusesText();
    void saveCopiesAndDownloads();
    void collectOpensTheDialog();

private:
    void addText(const QString &id);
    void addFile(const QString &id, int state, const QString &path);
    void tick(const QString &id);

    // Members are destroyed in reverse order, so a page still alive at the end goes before the rig
    // and the temporary folders it works with.
    QTemporaryDir m_dir;
    QTemporaryDir m_files;
    KXChatTestRig m_rig;
    std::unique_ptr<SelectingPage> m_page;
};

void tst_ChatSelectionMode::initTestCase()
{
    // The rig has to be running before the first addSession(), since sessions and messages go
    // through the platform's context service.
    QVERIFY(m_rig.start(m_dir.path()));
    addSession(kRoom);
    addSession(kTargetA);
    addSession(kTargetB);
    addText(QStringLiteral("t1"));
    // f1 is the file already on disk and f2 the one with neither a local path nor a finished
    // download; saving has to treat them differently. The message just carries the path, so
    // plan.txt can be written afterwards.
    addFile(QStringLiteral("f1"), FileMessage::FileLocal, m_files.filePath(QStringLiteral("plan.txt")));
    addFile(QStringLiteral("f2"), FileMessage::FileNone, QString());
    QFile plan(m_files.filePath(QStringLiteral("plan.txt")));
    // The QFile closes and flushes when this function ends, so the four bytes are on disk before
    // the first test runs.
    QVERIFY(plan.open(QIODevice::WriteOnly) && plan.write("plan") == 4);
}

void tst_ChatSelectionMode::init()
{
    // The rig outlives the tests, so messages sent by an earlier one would otherwise be counted
    // here.
    m_rig.im->clearSent();
    m_page = std::make_unique<SelectingPage>(nullptr, kRoom);
    m_page->loadMessages();
    m_page->onSelectItem();
}

void tst_ChatSelectionMode::cleanup()
{
    // Assigning a new page in init() would build it before destroying the old one; releasing it
    // here keeps two fixture pages from existing at once.
    m_page.reset();
}

void tst_ChatSelectionMode::addText(const QString &id)
{
    TextMessage message;
    message.setID(id);
    message.setSessionId(kRoom);
    // Someone other than the signed-in user, who is 100 in these tests, so that a forwarded copy
    // shows whether the sender was replaced.
    message.setSenderId(QStringLiteral("201"));
    message.setText(QStringLiteral("text ") + id);
    context()->OnAddMessage(message, false);
}

void tst_ChatSelectionMode::addFile(const QString &id, int state, const QString &path)
{
    FileMessage message;
    message.setID(id);
    message.setSessionId(kRoom);
    message.setSenderId(QStringLiteral("201"));
    message.setName(QStringLiteral("plan.txt"));
    message.setExt(QStringLiteral("txt"));
    message.setUrl(QStringLiteral("message/201_1_0001.txt"));
    message.setLocalPath(path);
    message.setFileState(state);
    context()->OnAddMessage(message, false);
}

// Finds the item by message id and sets its tick as a click would leave it. An id that isn't in
// the transcript ticks nothing and raises no error, so a misspelt one shows up only in the later
// checks.
void tst_ChatSelectionMode::tick(const QString &id)
{
    auto *view = m_page->findChild<CTRVGraphicsView *>("graphicsViewChat");
    for (int i = 0; i < view->getCount(); ++i) {
        if (view->getItem(i)->getMsgID() == id)
            view->modifySelectItem(view->getItem(i), true);
    }
}

void tst_ChatSelectionMode::emptyTranscriptStaysInSendMode()
{
    // init() has already switched this page to selection mode. isHidden() is used because it
    // reports a widget's own hidden flag, whereas isVisible() would be false for both widgets on a
    // page that isn't on screen.
    QVERIFY(m_page->findChild<QWidget *>("groupBoxSendmsg")->isHidden());
    QVERIFY(!m_page->findChild<QWidget *>("widgetTransferMsg")->isHidden());

    addSession(QStringLiteral("tev_1_empty@muc.kx.test"));
    CChatViewBase empty(nullptr, QStringLiteral("tev_1_empty@muc.kx.test"));
    empty.loadMessages();
    empty.onSelectItem();
    QVERIFY(!empty.findChild<QWidget *>("groupBoxSendmsg")->isHidden());
    QVERIFY(empty.findChild<QWidget *>("widgetTransferMsg")->isHidden());

    // Leaving the mode must swap the two widgets back, the reverse of the first pair of checks.
    m_page->onCloseSelectItem();
    QVERIFY(!m_page->findChild<QWidget *>("groupBoxSendmsg")->isHidden());
    QVERIFY(m_page->findChild<QWidget *>("widgetTransferMsg")->isHidden());
}

// The notice column holds the box's title and text joined by a colon, for example 转发消息 and
// 请选择需要转发的消息.
void tst_ChatSelectionMode::nothingTicked_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("notice");

    QTest::newRow("forward") << "forward" << QStringLiteral("转发消息:请选择需要转发的消息");
    QTest::newRow("collect") << "collect" << QStringLiteral("收藏消息:请选择需要收藏的消息");
    QTest::newRow("save") << "save" << QStringLiteral("保存消息:请选择需要保存的消息");
}

void tst_ChatSelectionMode::nothingTicked()
{
    QFETCH(QString, action);
    QFETCH(QString, notice);

    // Has to exist before the action, because it collects the boxes the action opens.
    KXBoxAnswerer answerer;
    if (action == "forward")
        m_page->onTransferMsg();
    else if (action == "collect")
        m_page->onCollectMsg();
    else
        m_page->onSaveMsg();
    // Checked before first() is called below, since a failing QCOMPARE leaves the function and
    // first() must not run on an empty list.
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(answerer.titles.first() + QLatin1Char(':') + answerer.texts.first(), notice);
    QVERIFY(m_rig.im->sent().isEmpty());
}

void tst_ChatSelectionMode::forwardMakesIndependentCopies()
{
    tick(QStringLiteral("f1"));
    ForwardTarget a;
    a.kind = ForwardTarget::Room;
    a.roomId = kTargetA;
    ForwardTarget b = a;
    b.roomId = kTargetB;
    ForwardTarget unknown = a;
    // No session was added for this room. It sits between two good targets to show that it is
    // skipped without stopping the one after it: three targets, two messages sent.
    unknown.roomId = QStringLiteral("tev_1_gone@muc.kx.test");
    m_page->targets = {a, unknown, b};
    // Set on the stored message before forwarding, so that the empty value in the copies proves it
    // was dropped rather than never there.
    context()->GetKXMessage(kRoom, QStringLiteral("f1"))->setRoommates(QStringLiteral("201,202"));
    m_page->onTransferMsg();

    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).first, kTargetA);
    QCOMPARE(sent.at(1).first, kTargetB);
    // Two copies with one id would be the same message to anything that looks messages up by id.
    QVERIFY(sent.at(0).second.getID() != sent.at(1).second.getID());
    for (const auto &entry : sent) {
        const ChatMessage copy(entry.second);
        // The id begins with the user who forwards, 100, and not with the 201 who sent the
        // original.
        QVERIFY(copy.getID().startsWith(QStringLiteral("100_")));
        QCOMPARE(copy.getSessionId(), entry.first);
        QCOMPARE(copy.getSenderId(), QStringLiteral("100"));
        QCOMPARE(copy.getParam(QStringLiteral("url")).toString(), QStringLiteral("message/201_1_0001.txt"));
        QCOMPARE(copy.roommates(), QString()); // the source room's members mean nothing there
    }
    // Fetched again after forwarding: room, sender and members must be unchanged, which shows that
    // the copies share no data with the original.
    KXMessage *stored = context()->GetKXMessage(kRoom, QStringLiteral("f1"));
    QVERIFY(stored);
    QCOMPARE(stored->getSessionId(), kRoom);
    QCOMPARE(stored->getSenderId(), QStringLiteral("201"));
    QCOMPARE(stored->roommates(), QStringLiteral("201,202"));
}

// One text among the ticked messages refuses the whole save, even though f1 alone could be saved.
// The refusal comes before the folder question.
void tst_ChatSelectionMode::saveRefusesText()
{
    KXBoxAnswerer answerer;
    tick(QStringLiteral("f1"));
    tick(QStringLiteral("t1"));
    m_page->onSaveMsg();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("只能保存文件或图片")});
    QCOMPARE(m_page->folderRequests, 0);
}

void tst_ChatSelectionMode::saveCopiesAndDownloads()
{
    QTemporaryDir target;
    m_page->folder = target.path();
    KXBoxAnswerer answerer;
    tick(QStringLiteral("f1"));
    tick(QStringLiteral("f2"));
    m_page->onSaveMsg();
    // There is one notice for both files, and it appears while f2 is still downloading, as the
    // last check shows.
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("保存完毕！")});
    QFile copy(QDir(target.path()).filePath(QStringLiteral("plan.txt")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Compares the contents and not just the name, so an empty file at the right path would fail.
    QCOMPARE(copy.readAll(), QByteArray("plan"));
    auto *pending = static_cast<FileMessage *>(context()->GetKXMessage(kRoom, QStringLiteral("f2")));
    QCOMPARE(pending->fileState(), int(FileMessage::FileDownloading));
}

void tst_ChatSelectionMode::collectOpensTheDialog()
{
    KXBoxAnswerer answerer;
    // Names the button that answers the dialog; it is set before the dialog can open.
    answerer.setDialogAnswer(QStringLiteral("pushButtonCancel"));
    tick(QStringLiteral("t1"));
    m_page->onCollectMsg();
    // The transcript's collect action on one message opens it as well.
    auto *view = m_page->findChild<CTRVGraphicsView *>("graphicsViewChat");
    // Goes through the view's notification with the item itself, so this route depends on the item
    // passed and not on the ticks.
    view->OnItemNotifyIn(12, view->getItem(0));
    // The extra parentheses keep the preprocessor from splitting the list at its comma into
    // further macro arguments.
    QCOMPARE(answerer.dialogs, (QStringList{QStringLiteral("CollectMsgDlg"), QStringLiteral("CollectMsgDlg")}));
}

QTEST_MAIN(tst_ChatSelectionMode)
#include "tst_ChatSelectionMode.moc"
