/*
 * Exercises what the transcript does with files, pictures and voice messages when an item reports
 * an event. A test puts a message into the context, builds an ActionView, passes OnItemNotify an
 * event number with that message's item, and reads what the view recorded: told infos, the
 * proposed file name, opened paths or the pictures shown. Event 17 saves, 8 plays a voice message
 * and 6 opens. Two tests set realOpener, so the event runs on to the desktop's URL handler or to a
 * message box instead of ending in the view's own list.
 */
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
#include "tests/business/chat/KXTranscriptTestRig.h"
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

// The rig is a private base, so its helpers and members, such as addFile, roomMessage and m_dir,
// are used without a qualifier and stay out of the public interface. QObject has to remain the
// first base, because moc requires it.
class tst_TranscriptFileActions : public QObject, private KXTranscriptTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void saveAs_data();
    void saveAs();
    void saveAsProposesCleanedName();
    void voiceWhileDownloading();
    void picturesOfTheSession();
    void openSentOrReceivedFile_data();
    void openSentOrReceivedFile();
    void fileWithoutProgramIsTold();
    void openedPictureIsNotLeftDarkened();
};

void tst_TranscriptFileActions::initTestCase()
{
    setUp();
}

void tst_TranscriptFileActions::cleanupTestCase()
{
    finishRun();
}

// Qt Test calls init and cleanup around each data row, not only around each test function. The
// rows of saveAs all add a message with the id s1, so they depend on this reset between rows.
void tst_TranscriptFileActions::init()
{
    resetCase();
}

void tst_TranscriptFileActions::cleanup()
{
    finishCase();
}

// Types 5 and 6 can both be saved, while type 2 is refused whatever its state. State 2 stands for
// a file that is already here and 1 for one still on its way. The text row's 0 is not used, since
// saveAs ignores the state for type 2.
void tst_TranscriptFileActions::saveAs_data()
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

// The view answers the save question with savePath, so no dialog is needed: an empty path plays
// the user who cancels. The source lies in the rig's folder and the target in a folder of its own,
// which keeps a leftover from one row out of the next.
void tst_TranscriptFileActions::saveAs()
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
    // Closing flushes the seven bytes to disk. Without it the save could copy a source that is
    // still empty.
    sourceFile.close();
    const QString target = QDir(folder.path()).filePath(QStringLiteral("saved.png"));
    if (targetExists) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content has 38 characters and the new one 7. A save that wrote over the file
        // without replacing it would leave the old tail behind, and the comparison of the whole
        // content below would fail.
        old.write("an older file, longer than the new one");
    }
    if (type == 2)
        context()->OnAddMessage(roomMessage(QStringLiteral("s1"), 2), false);
    else
        addFile(QStringLiteral("s1"), type, QStringLiteral("saved.png"), source, state);

    ActionView view;
    view.savePath = cancel ? QString() : target;
    view.OnItemNotify(17, view.item(QStringLiteral("s1")));
    // The whole list is compared, so an empty info means that the user is told nothing at all, and
    // a filled one means exactly one message. Cancelling therefore has to stay silent.
    QCOMPARE(view.infos, info.isEmpty() ? QStringList() : QStringList{info});
    QFile saved(target);
    // The rows without content are the refused, unfinished and cancelled ones. None of them may
    // leave a file at the target, not even an empty one.
    if (targetContent.isEmpty()) {
        QVERIFY(!saved.exists());
        return;
    }
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), targetContent);
}

// The name comes with the message and may hold path parts and characters a file name cannot carry.
// Here "..\../报价:单?.xlsx" loses its leading folders, and the colon and the question mark each
// become an underscore, giving "报价_单_.xlsx" in the desktop folder.
void tst_TranscriptFileActions::saveAsProposesCleanedName()
{
    addFile(QStringLiteral("f1"), 6, QStringLiteral("..\\../报价:单?.xlsx"), QString(), 0);
    ActionView view;
    view.OnItemNotify(17, view.item(QStringLiteral("f1")));
    const QFileInfo proposed(view.proposed);
    QCOMPARE(proposed.fileName(), QStringLiteral("报价_单_.xlsx"));
    QCOMPARE(proposed.absolutePath(),
             QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absoluteFilePath());
}

// The audio state is put to 0 first, so the 1 read afterwards can only come from the event. It is
// read from the message in the context, which shows that the stored message changed.
void tst_TranscriptFileActions::voiceWhileDownloading()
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

void tst_TranscriptFileActions::picturesOfTheSession()
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("p.png"));
    QImage(4, 4, QImage::Format_RGB32).save(path);
    KXMessage first = roomMessage(QStringLiteral("p1"), 5, QStringLiteral("201"), 5);
    KXMessage second = roomMessage(QStringLiteral("p2"), 6, QStringLiteral("201"), 6);
    for (KXMessage *message : {&first, &second}) {
        static_cast<FileMessage *>(message)->setExt(QStringLiteral("png"));
        static_cast<FileMessage *>(message)->setLocalPath(path);
        static_cast<FileMessage *>(message)->setFileState(2);
        // Both messages are added in the same way, but p1 has type 5 and p2 has type 6. The
        // extension png is what puts the second one among the pictures.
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
    // The viewer receives the session's pictures in order together with the position of the
    // clicked one: p2 is second, so the index is 1. The text file takes the other way and arrives
    // as a path in opened.
    QCOMPARE(view.pictures, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    QCOMPARE(view.pictureIndex, 1);
    view.OnItemNotify(6, view.item(QStringLiteral("doc")));
    QCOMPARE(view.opened, QStringList{plan});
}

void tst_TranscriptFileActions::openSentOrReceivedFile_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inClientFiles"); // else where the user keeps it
    QTest::addColumn<bool>("opens");

    // User 100 is the client's own user and 201 a peer. An own file may open from any folder
    // unless it is a program, while a peer's file opens only from within the client's files.
    QTest::newRow("sent by the user, from where it was picked") << "100" << "offer.pdf" << false << true;
    QTest::newRow("sent by the user, a program") << "100" << "tool.pdf" << false << false;
    QTest::newRow("a peer's, at a path outside the client's files") << "201" << "offer.pdf" << false << false;
    QTest::newRow("a peer's, in the client's files") << "201" << "offer.pdf" << true << true;
}

// 查看 on a file bubble goes through the client's opener.
void tst_TranscriptFileActions::openSentOrReceivedFile()
{
    QFETCH(QString, sender);
    QFETCH(QString, name);
    QFETCH(bool, inClientFiles);
    QFETCH(bool, opens);
    QTemporaryDir userFolder;
    // The folder rec/files below the rig's directory counts as the client's files. The separate
    // temporary directory plays a place elsewhere on the user's disk.
    const QString folder = inClientFiles ? QDir(m_dir.path()).filePath(QStringLiteral("rec/files")) : userFolder.path();
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Both names end in pdf, so the extension cannot tell the two apart. Only the content differs:
    // a shell script's first line against a PDF header.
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
    // While this handler is set, file URLs opened through QDesktopServices go to the recorder, and
    // no real program is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");
    ActionView view;
    view.realOpener = true;
    view.OnItemNotify(6, view.item(QStringLiteral("f1")));
    // The handler is removed before the comparison, because a failing QCOMPARE returns at once and
    // would leave it pointing at a recorder that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(desktop.urls, opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
}

// 查看 on a file for which the desktop has no program (this platform has no
// handler at all): the user reads why nothing opened, once.
void tst_TranscriptFileActions::fileWithoutProgramIsTold()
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

    // The teller is installed only around the event and removed before the first comparison, so a
    // failure here cannot leave it active for later tests.
    KXNotOpenedTeller::install();
    KXBoxAnswerer boxes;
    ActionView view;
    view.realOpener = true;
    view.OnItemNotify(6, view.item(QStringLiteral("f2")));
    KXNotOpenedTeller::uninstall();
    QCOMPARE(boxes.texts, QStringList{KXNotOpenedTeller::text(QStringLiteral("drawing.dwg"))});
    // The line above compares the text with the teller's own function and would accept any
    // wording. This one pins the sentence the user has to read.
    QVERIFY(boxes.texts.first().contains(QStringLiteral("没有可以打开此类文件的程序")));
}

void tst_TranscriptFileActions::openedPictureIsNotLeftDarkened()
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
    // value() gives an empty string for an index out of range, so a viewer that was never opened
    // fails the comparison instead of stopping the run.
    QCOMPARE(view.pictures.value(view.pictureIndex), QStringLiteral("dark"));
    QVERIFY(!item->isSelected());
}

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// declaration it refers to.
QTEST_MAIN(tst_TranscriptFileActions)
#include "tst_TranscriptFileActions.moc"
