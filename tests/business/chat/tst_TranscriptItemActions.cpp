#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/PackMessageDlg.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/KXNotOpenedTeller.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "business/services/WriteVerdict.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXUrlRecorder.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

const QString kRoom = QStringLiteral("tev_1_actions@muc.kx.test");
const QString kOtherRoom = QStringLiteral("tev_1_forward@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// What the user would answer in the dialogs, and what went to the desktop.
class ActionView : public CTRVGraphicsView
{
public:
    ActionView() : CTRVGraphicsView(nullptr)
    {
        configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, new MyChatViewModelAccess(kRoom), 1));
        resize(600, 400);
        loadSessionMessages(kRoom, kAllTypes);
    }
    using CTRVGraphicsView::OnItemNotify;

    CKXChatViewItem *item(const QString &id) const
    {
        for (int i = 0; i < getCount(); ++i) {
            if (getItem(i)->getMsgID() == id)
                return getItem(i);
        }
        return nullptr;
    }

    QList<ForwardTarget> targets;
    QString savePath;
    QString proposed;
    QStringList infos;
    QStringList opened;
    QStringList pictures;
    int pictureIndex = -1;
    bool realOpener = false; // files go to the client's opener, not to opened

protected:
    bool chooseForwardTargets(QList<ForwardTarget> &chosen) override
    {
        chosen = targets;
        return !targets.isEmpty();
    }
    QString chooseSaveAsPath(const QString &path, const QString &) override
    {
        proposed = path;
        return savePath;
    }
    void showInformation(const QString &, const QString &text) override { infos.append(text); }
    void openLocalFile(const QString &path, bool chosenByUser) override
    {
        if (realOpener)
            CTRVGraphicsView::openLocalFile(path, chosenByUser);
        else
            opened.append(path);
    }
    void showImages(const QList<FileMessage *> &list, int index) override
    {
        pictures.clear();
        for (FileMessage *picture : list)
            pictures.append(picture->getID());
        pictureIndex = index;
    }
};

KXMessage roomMessage(const QString &id, unsigned type, const QString &sender = QStringLiteral("201"), int second = 0)
{
    KXMessage message;
    message.setID(id);
    message.setType(type);
    message.setSessionId(kRoom);
    message.setSenderId(sender);
    message.setTime(1765000000000ull + quint64(second) * 1000);
    message.setSendStatus(KXMessage::Sent);
    return message;
}

// A notice of the room with a link, as the room's own notices carry them.
void addLinkNotice(const QString &id, const QString &sender, const QString &text, const QString &business,
                   const QString &link)
{
    KXMessage notice = roomMessage(id, 12, sender);
    ChatMessage chat(notice);
    chat.setText(text);
    chat.setBusinessType(business);
    chat.setLinkText(link);
    context()->OnAddMessage(notice, false);
}

void addRoom(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
}

} // namespace

class tst_TranscriptItemActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sendingTimedOut_data();
    void sendingTimedOut();
    void sendAgain();
    void forwardMakesIndependentCopies();
    void senderAvatar();
    void saveAs_data();
    void saveAs();
    void saveAsProposesCleanedName();
    void voiceWhileDownloading();
    void picturesOfTheSession();
    void openSentOrReceivedFile_data();
    void openSentOrReceivedFile();
    void fileWithoutProgramIsTold();
    void openedPictureIsNotLeftDarkened();
    void noticeLinks();
    void agreeOnlyByAdministrator();
    void applyToJoinIsAnswered();
    void directJoinClickedTwiceJoinsOnce();
    void packOpensDialog();
    void goneMessageDoesNothing();

private:
    FileMessage *addFile(const QString &id, unsigned type, const QString &name, const QString &localPath, int state);

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
};

void tst_TranscriptItemActions::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // Requests (the packed record's) find no server: nothing listens there.
    KXConfiger::instance()->setApiUrl(QStringLiteral("http://127.0.0.1:9/trv2"));
    ApiServiceBase::RetryInterval = 0;
}

void tst_TranscriptItemActions::cleanupTestCase()
{
    QThreadPool::globalInstance()->waitForDone();
}

void tst_TranscriptItemActions::init()
{
    addRoom(kRoom);
    addRoom(kOtherRoom);
    KXMessage text = roomMessage(QStringLiteral("t1"), 2);
    ChatMessage(text).setText(QStringLiteral("刹车片有货"));
    ChatMessage(text).setContentParam(QStringLiteral("note"), QStringLiteral("kept"));
    context()->OnAddMessage(text, false);
    m_rig.im->clearSent();
}

void tst_TranscriptItemActions::cleanup()
{
    for (const QString &id : {kRoom, kOtherRoom}) {
        if (KXSession *session = context()->GetSession(id))
            context()->OnDeleteSession(session);
    }
}

FileMessage *tst_TranscriptItemActions::addFile(const QString &id, unsigned type, const QString &name,
                                                const QString &localPath, int state)
{
    KXMessage message = roomMessage(id, type);
    auto *file = static_cast<FileMessage *>(&message);
    file->setName(name);
    file->setExt(QFileInfo(name).suffix());
    file->setLocalPath(localPath);
    file->setFileState(state);
    context()->OnAddMessage(message, false);
    return static_cast<FileMessage *>(static_cast<KXMessage *>(ChatSession::getMessage(kRoom, id)));
}

void tst_TranscriptItemActions::sendingTimedOut_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("still sending") << int(KXMessage::Sending) << int(KXMessage::SendFailed);
    QTest::newRow("confirmed meanwhile") << int(KXMessage::Sent) << int(KXMessage::Sent);
}

void tst_TranscriptItemActions::sendingTimedOut()
{
    QFETCH(int, before);
    QFETCH(int, after);
    KXMessage own = roomMessage(QStringLiteral("o1"), 2, QStringLiteral("100"));
    own.setSendStatus(KXMessage::SendStatus(before));
    context()->OnAddMessage(own, false);
    ActionView view;
    view.OnItemNotify(11, view.item(QStringLiteral("o1")));
    QCOMPARE(int(context()->GetKXMessage(kRoom, QStringLiteral("o1"))->getSendStatus()), after);
}

void tst_TranscriptItemActions::sendAgain()
{
    KXMessage own = roomMessage(QStringLiteral("o2"), 2, QStringLiteral("100"));
    own.setSendStatus(KXMessage::SendFailed);
    context()->OnAddMessage(own, false);
    ActionView view;
    view.OnItemNotify(10, view.item(QStringLiteral("o2")));
    QCOMPARE(context()->GetKXMessage(kRoom, QStringLiteral("o2"))->getSendStatus(), KXMessage::Sending);
    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).first, kRoom);
    QCOMPARE(sent.at(0).second.getID(), QStringLiteral("o2"));
}

void tst_TranscriptItemActions::forwardMakesIndependentCopies()
{
    ActionView view;
    ForwardTarget room;
    room.kind = ForwardTarget::Room;
    room.roomId = kOtherRoom;
    ForwardTarget gone = room;
    gone.roomId = QStringLiteral("tev_1_gone@muc.kx.test");
    ForwardTarget again = room;
    view.targets = {room, gone, again};
    KXMessage *stored = context()->GetKXMessage(kRoom, QStringLiteral("t1"));
    stored->setRoommates(QStringLiteral("201,202"));
    view.OnItemNotify(13, view.item(QStringLiteral("t1")));

    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 2); // the unknown room is skipped
    QVERIFY(sent.at(0).second.getID() != sent.at(1).second.getID());
    for (const auto &entry : sent) {
        const ChatMessage copy(entry.second);
        QCOMPARE(entry.first, kOtherRoom);
        QVERIFY(copy.getID().startsWith(QStringLiteral("100_")));
        QCOMPARE(copy.getSessionId(), kOtherRoom);
        QCOMPARE(copy.getSenderId(), QStringLiteral("100"));
        QCOMPARE(copy.roommates(), QString());
        QCOMPARE(copy.getParam(QStringLiteral("note")).toString(), QStringLiteral("kept"));
        QCOMPARE(copy.getType(), 2u);
    }
    // The stored message is as it was.
    QCOMPARE(stored->getID(), QStringLiteral("t1"));
    QCOMPARE(stored->getSessionId(), kRoom);
    QCOMPARE(stored->getSenderId(), QStringLiteral("201"));
    QCOMPARE(stored->roommates(), QStringLiteral("201,202"));
}

void tst_TranscriptItemActions::senderAvatar()
{
    KXChatTestRig::addUser(QStringLiteral("100"), 40, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("201"), 41, QStringLiteral("8"));
    context()->OnAddMessage(roomMessage(QStringLiteral("own"), 2, QStringLiteral("100"), 1), false);
    ActionView view;
    const QString ownChat = buildOrganSessionId(QStringLiteral("100"), QStringLiteral("100"));
    view.OnItemNotify(3, view.item(QStringLiteral("own")));
    QVERIFY(ownChat.isEmpty() || !ChatSession::getSession(ownChat));

    view.OnItemNotify(3, view.item(QStringLiteral("t1")));
    const QString peerChat = buildOrganSessionId(QStringLiteral("201"), QStringLiteral("100"));
    QVERIFY(!peerChat.isEmpty());
    QVERIFY(ChatSession::getSession(peerChat));
    context()->OnDeleteSession(context()->GetSession(peerChat));
}

void tst_TranscriptItemActions::saveAs_data()
{
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QByteArray>("targetContent"); // empty: no target file

    QTest::newRow("text") << 2u << 0 << false << false << "只能保存文件或图片" << QByteArray();
    QTest::newRow("downloaded picture") << 5u << 2 << false << false << "保存完毕！" << QByteArray("picture");
    QTest::newRow("confirmed overwrite") << 6u << 2 << true << false << "保存完毕！" << QByteArray("picture");
    QTest::newRow("still downloading") << 6u << 1 << false << false << "文件下载中请稍后..." << QByteArray();
    QTest::newRow("cancelled") << 6u << 2 << false << true << "" << QByteArray();
}

void tst_TranscriptItemActions::saveAs()
{
    QFETCH(unsigned, type);
    QFETCH(int, state);
    QFETCH(bool, targetExists);
    QFETCH(bool, cancel);
    QFETCH(QString, info);
    QFETCH(QByteArray, targetContent);

    QTemporaryDir folder;
    const QString source = QDir(m_dir.path()).filePath(QStringLiteral("source.png"));
    QFile sourceFile(source);
    QVERIFY(sourceFile.open(QIODevice::WriteOnly));
    sourceFile.write("picture");
    sourceFile.close();
    const QString target = QDir(folder.path()).filePath(QStringLiteral("saved.png"));
    if (targetExists) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file, longer than the new one");
    }
    if (type == 2)
        context()->OnAddMessage(roomMessage(QStringLiteral("s1"), 2), false);
    else
        addFile(QStringLiteral("s1"), type, QStringLiteral("saved.png"), source, state);

    ActionView view;
    view.savePath = cancel ? QString() : target;
    view.OnItemNotify(17, view.item(QStringLiteral("s1")));
    QCOMPARE(view.infos, info.isEmpty() ? QStringList() : QStringList{info});
    QFile saved(target);
    if (targetContent.isEmpty()) {
        QVERIFY(!saved.exists());
        return;
    }
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), targetContent);
}

void tst_TranscriptItemActions::saveAsProposesCleanedName()
{
    addFile(QStringLiteral("f1"), 6, QStringLiteral("..\\../报价:单?.xlsx"), QString(), 0);
    ActionView view;
    view.OnItemNotify(17, view.item(QStringLiteral("f1")));
    const QFileInfo proposed(view.proposed);
    QCOMPARE(proposed.fileName(), QStringLiteral("报价_单_.xlsx"));
    QCOMPARE(proposed.absolutePath(),
             QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absoluteFilePath());
}

void tst_TranscriptItemActions::voiceWhileDownloading()
{
    FileMessage *voice = addFile(QStringLiteral("v1"), 7, QStringLiteral("v1.mp3"), QString(), 1);
    voice->setAudioState(0);
    ActionView view;
    view.OnItemNotify(8, view.item(QStringLiteral("v1")));
    QCOMPARE(view.infos, QStringList{QStringLiteral("语音加载中请稍后...")});
    // Listened, even though it cannot play yet.
    QCOMPARE(static_cast<FileMessage *>(context()->GetKXMessage(kRoom, QStringLiteral("v1")))->audioState(), 1);
    QCOMPARE(view.playingMessage()->getID(), QStringLiteral("v1"));
}

void tst_TranscriptItemActions::picturesOfTheSession()
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(path);
    KXMessage first = roomMessage(QStringLiteral("p1"), 5, QStringLiteral("201"), 5);
    KXMessage second = roomMessage(QStringLiteral("p2"), 6, QStringLiteral("201"), 6);
    for (KXMessage *message : {&first, &second}) {
        static_cast<FileMessage *>(message)->setExt(QStringLiteral("png"));
        static_cast<FileMessage *>(message)->setLocalPath(path);
        static_cast<FileMessage *>(message)->setFileState(2);
        context()->OnAddMessage(*message, false);
    }
    const QString plan = QDir(m_dir.path()).filePath(QStringLiteral("plan.txt"));
    QFile planFile(plan);
    QVERIFY(planFile.open(QIODevice::WriteOnly));
    planFile.write("plan");
    planFile.close();
    addFile(QStringLiteral("doc"), 6, QStringLiteral("plan.txt"), plan, 2);
    ActionView view;
    // A file with a picture's extension opens among the pictures.
    view.OnItemNotify(6, view.item(QStringLiteral("p2")));
    QCOMPARE(view.pictures, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    QCOMPARE(view.pictureIndex, 1);
    view.OnItemNotify(6, view.item(QStringLiteral("doc")));
    QCOMPARE(view.opened, QStringList{plan});
}

void tst_TranscriptItemActions::openSentOrReceivedFile_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inClientFiles"); // else where the user keeps it
    QTest::addColumn<bool>("opens");

    QTest::newRow("sent by the user, from where it was picked") << "100" << "offer.pdf" << false << true;
    QTest::newRow("sent by the user, a program") << "100" << "tool.pdf" << false << false;
    QTest::newRow("a peer's, at a path outside the client's files") << "201" << "offer.pdf" << false << false;
    QTest::newRow("a peer's, in the client's files") << "201" << "offer.pdf" << true << true;
}

// 查看 on a file bubble goes through the client's opener.
void tst_TranscriptItemActions::openSentOrReceivedFile()
{
    QFETCH(QString, sender);
    QFETCH(QString, name);
    QFETCH(bool, inClientFiles);
    QFETCH(bool, opens);
    QTemporaryDir userFolder;
    const QString folder = inClientFiles ? QDir(m_dir.path()).filePath(QStringLiteral("rec/files")) : userFolder.path();
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(name.startsWith(QLatin1String("tool")) ? "#!/bin/sh\necho hi\n" : "%PDF-1.4\n");
    file.close();
    KXMessage message = roomMessage(QStringLiteral("f1"), 6, sender);
    auto *sent = static_cast<FileMessage *>(&message);
    sent->setName(name);
    sent->setExt(QStringLiteral("pdf"));
    sent->setLocalPath(path);
    sent->setFileState(FileMessage::FileLocal);
    context()->OnAddMessage(message, false);

    KXUrlRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");
    ActionView view;
    view.realOpener = true;
    view.OnItemNotify(6, view.item(QStringLiteral("f1")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(desktop.urls, opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
}

// 查看 on a file for which the desktop has no program (this platform has no
// handler at all): the user reads why nothing opened, once.
void tst_TranscriptItemActions::fileWithoutProgramIsTold()
{
    QTemporaryDir userFolder;
    const QString path = QDir(userFolder.path()).filePath(QStringLiteral("drawing.dwg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("AC1027");
    file.close();
    KXMessage message = roomMessage(QStringLiteral("f2"), 6, QStringLiteral("100"));
    auto *sent = static_cast<FileMessage *>(&message);
    sent->setName(QStringLiteral("drawing.dwg"));
    sent->setExt(QStringLiteral("dwg"));
    sent->setLocalPath(path);
    sent->setFileState(FileMessage::FileLocal);
    context()->OnAddMessage(message, false);

    KXNotOpenedTeller::install();
    KXBoxAnswerer boxes;
    ActionView view;
    view.realOpener = true;
    view.OnItemNotify(6, view.item(QStringLiteral("f2")));
    KXNotOpenedTeller::uninstall();
    QCOMPARE(boxes.texts, QStringList{KXNotOpenedTeller::text(QStringLiteral("drawing.dwg"))});
    QVERIFY(boxes.texts.first().contains(QStringLiteral("没有可以打开此类文件的程序")));
}

void tst_TranscriptItemActions::openedPictureIsNotLeftDarkened()
{
    // The picture's menu selects it while the menu is up (a selected picture
    // is drawn darkened); opening it hands over to the viewer, and the chat
    // shows it plain again.
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("dark.png"));
    QImage(40, 30, QImage::Format_RGB32).save(path);
    KXMessage picture = roomMessage(QStringLiteral("dark"), 5, QStringLiteral("201"), 7);
    static_cast<FileMessage *>(&picture)->setExt(QStringLiteral("png"));
    static_cast<FileMessage *>(&picture)->setLocalPath(path);
    static_cast<FileMessage *>(&picture)->setFileState(2);
    context()->OnAddMessage(picture, false);
    ActionView view;
    CKXChatViewItem *item = view.item(QStringLiteral("dark"));
    QVERIFY(item);
    item->setSelected(true);
    view.OnItemNotify(ChatItem::ImageOpenEvent, item);
    QCOMPARE(view.pictures.value(view.pictureIndex), QStringLiteral("dark"));
    QVERIFY(!item->isSelected());
}

void tst_TranscriptItemActions::noticeLinks()
{
    addLinkNotice(QStringLiteral("n1"), QStringLiteral("201"), QStringLiteral("把本群置顶"), QStringLiteral("stickRoom"),
                  QStringLiteral("置顶"));
    ActionView view;
    view.show();
    view.updateItems();
    QSignalSpy stick(&view, &CTRVGraphicsView::sgChatStick);
    view.OnItemNotify(24, view.item(QStringLiteral("n1")));
    QCOMPARE(stick.count(), 1);
    QCOMPARE(stick.at(0).at(0).toBool(), true);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n1"))->linkText(), QString());
}

void tst_TranscriptItemActions::agreeOnlyByAdministrator()
{
    addLinkNotice(QStringLiteral("n2"), QStringLiteral("205"), QStringLiteral("王五申请加入"),
                  QStringLiteral("muc_agreejoin"), QStringLiteral("同意"));
    ActionView view;
    view.OnItemNotify(22, view.item(QStringLiteral("n2")));
    QCOMPARE(view.infos.size(), 1);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n2"))->linkText(), QStringLiteral("同意"));
    QVERIFY(!context()->GetSession(kRoom)->hasUser(QStringLiteral("205")));
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The application reaches no server here: the user is told so once, by the
// request, and the link stays for another try.
void tst_TranscriptItemActions::applyToJoinIsAnswered()
{
    addLinkNotice(QStringLiteral("n3"), QStringLiteral("100"), QStringLiteral("您当前未参与该会话，是否申请加入？"),
                  QStringLiteral("muc_applyjoin"), QStringLiteral("申请加入"));
    KXBoxAnswerer answerer;
    ActionView view;
    view.OnItemNotify(21, view.item(QStringLiteral("n3")));
    QTRY_COMPARE(answerer.texts.size(), 1);
    QCOMPARE(answerer.texts.first(), WriteVerdict::noAnswerText());
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(view.infos.isEmpty());
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n3"))->linkText(), QStringLiteral("申请加入"));
}

// A second click on the join link while the join is out sends nothing; the
// IM server's refusal is told once, by the join, and the link stays.
void tst_TranscriptItemActions::directJoinClickedTwiceJoinsOnce()
{
    addLinkNotice(QStringLiteral("n4"), QStringLiteral("201"), QStringLiteral("您已被邀请，是否立即加入？"),
                  QStringLiteral("muc_directJoin"), QStringLiteral("立即加入"));
    const int joins = m_rig.im->calls().count(QStringLiteral("AddMembers:") + kRoom);
    KXBoxAnswerer answerer;
    ActionView view;
    m_rig.im->holdMemberChanges();
    view.OnItemNotify(23, view.item(QStringLiteral("n4")));
    view.OnItemNotify(23, view.item(QStringLiteral("n4")));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(answerer.texts, QStringList{joinRefusedText()});
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(view.infos.isEmpty());
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("AddMembers:") + kRoom), joins + 1);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n4"))->linkText(), QStringLiteral("立即加入"));
    QVERIFY(m_rig.im->sent().isEmpty());
}

void tst_TranscriptItemActions::packOpensDialog()
{
    KXMessage pack = roomMessage(QStringLiteral("k1"), 15);
    ChatMessage chat(pack);
    chat.setContentParam(QStringLiteral("linkTitle"), QStringLiteral("群聊的聊天记录"));
    chat.setContentParam(QStringLiteral("roomId"), kOtherRoom);
    chat.setContentParam(QStringLiteral("text"), QStringLiteral("a,b"));
    context()->OnAddMessage(pack, false);
    ActionView view;
    view.OnItemNotify(15, view.item(QStringLiteral("k1")));
    auto *dialog = view.findChild<PackMessageDlg *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    dialog->close();
}

void tst_TranscriptItemActions::goneMessageDoesNothing()
{
    ActionView view;
    CKXChatViewItem *item = view.item(QStringLiteral("t1"));
    view.targets = {ForwardTarget{}};
    view.targets[0].kind = ForwardTarget::Room;
    view.targets[0].roomId = kOtherRoom;
    context()->OnDeleteSession(context()->GetSession(kRoom));
    for (int id : {3, 8, 11, 13, 17, 24})
        view.OnItemNotify(id, item);
    QVERIFY(view.infos.isEmpty());
    QVERIFY(m_rig.im->sent().isEmpty());
}

QTEST_MAIN(tst_TranscriptItemActions)
#include "tst_TranscriptItemActions.moc"
