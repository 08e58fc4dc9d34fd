/*
 * Tests the typed views laid over a stored chat message: type numbers, parameters, read-state
 * text, file states on disk and upload keys. initTestCase() brings up one platform logged in as
 * "100", and later cases rely on that id: it decides which messages count as the user's own, and
 * it starts the upload keys. The file cases put real files in a temporary directory, call free
 * functions such as downloadMessageFile() and refreshFileState(), and read the outcome from the
 * message and from the KXOssInterface singleton.
 */
#include "business/conversation/ChatMessage.h"

#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/OrderMessage.h"
#include "business/conversation/QuoteMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The parameter group that holds states such as "file_state". Content parameters live in a group
// of their own, "business_content".
const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Creates the missing parent directories first, because QFile::open() does not. An existing file
// is emptied before the data goes in.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

} // namespace

class tst_ChatMessage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void classTree();
    void viewSharesTheStoredMessage();
    void contentParams();
    void readState_data();
    void readState();
    void membership();
    void fileStates();
    void downloadQueuesOnlyInsideTheTree_data();
    void downloadQueuesOnlyInsideTheTree();
    void uploadKeysNeverCollide();

private:
    QTemporaryDir m_dir;
    // Null until initTestCase(), which builds the store on a path inside m_dir and hands it to the
    // platform.
    KXSqliteHistoryStore *m_store = nullptr;
};

void tst_ChatMessage::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("messages.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    KXLoginInfo login;
    // readState() and uploadKeysNeverCollide() depend on this id; a change here must be carried
    // into their expected values.
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    context()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
}

// Pins the type number each default-constructed class reports, then how the two predicates judge a
// message. An image counts as both a file and an image, while a plain file counts as an image only
// through its extension. A null pointer is answered with false.
void tst_ChatMessage::classTree()
{
    QCOMPARE(OrderMessage().getType(), 10u);
    QCOMPARE(QuoteMessage().getType(), 9u);
    ImageMessage image;
    QCOMPARE(image.getType(), 5u);
    // Asked through the base pointer, the predicates must still see an image, so the static type
    // cannot be what decides.
    FileMessage *asFile = &image;
    QVERIFY(isFileMessage(asFile));
    QVERIFY(isImageMessage(asFile));
    FileMessage document;
    // Capitals on purpose: the extension is matched without regard to case.
    document.setExt(QStringLiteral("JPG"));
    QVERIFY(isImageMessage(&document));
    document.setExt(QStringLiteral("pdf"));
    QVERIFY(!isImageMessage(&document));
    QCOMPARE(NoticeMessage().getType(), 12u);
    QVERIFY(!isFileMessage(nullptr));
}

// A ChatMessage made from a KXMessage shares its parameters instead of taking its own, so a state
// set through the handle is read back from the original as 5.
void tst_ChatMessage::viewSharesTheStoredMessage()
{
    KXMessage stored;
    stored.setType(6);
    ChatMessage handle(stored);
    static_cast<FileMessage &>(handle).setFileState(FileMessage::FileUploaded);
    QCOMPARE(stored.getExtendParam(QStringLiteral("file_state"), kBusiness).toInt(), 5);
}

// Parameter names are normalised when written: surrounding blanks go, and a name that already
// carries "business_content_" ends up where the plain name would. The typed getters must find the
// value either way.
void tst_ChatMessage::contentParams()
{
    ChatMessage message;
    message.setContentParam(QStringLiteral("  linkTitle "), QStringLiteral("t"));
    QCOMPARE(message.getExtendParam(QStringLiteral("linkTitle"), QStringLiteral("business_content")).toString(), QStringLiteral("t"));
    message.setContentParam(QStringLiteral("business_content_linkDesc"), QStringLiteral("d"));
    QCOMPARE(message.linkDesc(), QStringLiteral("d"));
    // A value set as a local parameter is visible through the same getter as one from the content.
    message.setLocalParam(QStringLiteral("linkId"), QStringLiteral("local"));
    QCOMPARE(message.linkId(), QStringLiteral("local"));
    message.setSubtype(NoticeMessage::Other);
    QCOMPARE(message.subtype(), 2);
    // A subtype text that names no known subtype reads as -1, which keeps it apart from real
    // values such as 2 for Other.
    message.setContentParam(QStringLiteral("subtype"), QStringLiteral("everyone"));
    QCOMPARE(message.subtype(), -1);
}

void tst_ChatMessage::readState_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QString>("text");
    QTest::newRow("one read") << QStringLiteral("100") << QStringLiteral("a") << QStringLiteral("2人未读");
    QTest::newRow("all read") << QStringLiteral("100") << QStringLiteral("a,b,c") << QStringLiteral("全部已读");
    // The expected text is a null string, not merely an empty one; readState() checks the
    // difference.
    QTest::newRow("someone else's") << QStringLiteral("200") << QStringLiteral("a") << QString();
}

void tst_ChatMessage::readState()
{
    QFETCH(QString, sender);
    QFETCH(QString, readers);
    QFETCH(QString, text);
    ChatMessage message;
    message.setSenderId(sender);
    // The leading comma adds no member, so the room counts three: with "a" as the only reader, 3 -
    // 1 = 2 are unread.
    message.setRoommates(QStringLiteral(",a,b,c"));
    message.setReadmates(readers);
    QCOMPARE(message.readStateText(), text);
    // QString compares null and empty as equal, so the line above cannot tell them apart and
    // nullness needs its own check.
    QCOMPARE(message.readStateText().isNull(), text.isNull());
    // With no roommates there is nobody to count, so even the user's own message gets no text.
    message.setRoommates(QString());
    QVERIFY(message.readStateText().isNull());
}

// Members are matched as whole list entries: "1" is not found in "11,12" although it is a
// substring. The unread list is the roommates less the readers, {11, 12} - {11} = {12}, and the
// leading comma in the readers yields no empty entry.
void tst_ChatMessage::membership()
{
    ChatMessage message;
    message.setRoommates(QStringLiteral("11,12"));
    message.setReadmates(QStringLiteral(",11"));
    QVERIFY(!containsRoommate(&message, QStringLiteral("1")));
    QVERIFY(containsRoommate(&message, QStringLiteral("12")));
    QVERIFY(containsReadmate(&message, QStringLiteral("11")));
    QCOMPARE(message.unreadRoommates(), QStringList{QStringLiteral("12")});
    QCOMPARE(message.readmateList(), QStringList{QStringLiteral("11")});
}

void tst_ChatMessage::fileStates()
{
    KXOssInterface *store = KXOssInterface::GetInstance();

    // An image: full file missing, preview on disk, a download queued.
    ImageMessage image;
    image.setID(QStringLiteral("img-1"));
    image.setUrl(QStringLiteral("message/img-1.png"));
    const QString preview = m_dir.filePath(QStringLiteral("preview.jpg"));
    writeFile(preview, "jpeg");
    image.setThumb1000LocalPath(preview);
    // Queuing files a task under the message id and sets the local path to the one the store
    // derives from the url.
    downloadMessageFile(&image);
    QVERIFY(store->getTaskItem(QStringLiteral("img-1")));
    QCOMPARE(image.localPath(), store->getLocalPath(image.url()));
    refreshFileState(&image);
    // The preview on disk is enough for FileLocal, although the full picture has not arrived and
    // its task is still queued.
    QCOMPARE(image.fileState(), int(FileMessage::FileLocal));

    // Without the preview on disk, the preview's own download decides.
    QFile::remove(preview);
    refreshFileState(&image);
    QCOMPARE(image.fileState(), int(FileMessage::FileNone));

    // A voice message with its file on disk.
    FileMessage audio;
    audio.setType(7);
    audio.setID(QStringLiteral("aud-1"));
    const QString local = m_dir.filePath(QStringLiteral("voice.mp3"));
    // Five bytes, which refreshFileState() must report as size 5. The extension "mp3" is likewise
    // taken from the file, since the message sets neither.
    writeFile(local, "12345");
    audio.setLocalPath(local);
    refreshFileState(&audio);
    QCOMPARE(audio.fileState(), int(FileMessage::FileLocal));
    QCOMPARE(audio.audioState(), 1);
    QCOMPARE(audio.size(), 5);
    QCOMPARE(audio.ext(), QStringLiteral("mp3"));
    QVERIFY(hasLocalFile(&audio));

    // Nothing on disk, nothing queued.
    FileMessage missing;
    missing.setID(QStringLiteral("none-1"));
    missing.setUrl(QStringLiteral("message/none.txt"));
    refreshFileState(&missing);
    QCOMPARE(missing.fileState(), int(FileMessage::FileNone));
}

// Each address has parent steps that would lead out of the download directory. The type decides
// which content parameter carries it.
void tst_ChatMessage::downloadQueuesOnlyInsideTheTree_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::newRow("file with parent steps") << 6 << QStringLiteral("../../../../etc/passwd");
    QTest::newRow("goods picture with parent steps") << 11 << QStringLiteral("http://img.example.com/../../x.png");
}

// Such an address must be dropped before anything is queued: no task exists under the message id,
// and the local path stays empty.
void tst_ChatMessage::downloadQueuesOnlyInsideTheTree()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    ChatMessage message;
    message.setType(unsigned(type));
    message.setID(QStringLiteral("hostile-%1").arg(type));
    // A goods link (type 11) keeps its picture address in "linkImg", a file in "url".
    message.setContentParam(type == 11 ? QStringLiteral("linkImg") : QStringLiteral("url"), address);
    downloadMessageFile(&message);
    QVERIFY(!KXOssInterface::GetInstance()->getTaskItem(message.getID()));
    QVERIFY(static_cast<FileMessage &>(message).localPath().isEmpty());
}

// Starts 50 uploads in a tight loop, so keys built from the clock alone could repeat. The set
// drops duplicates, and only 50 distinct keys bring it to size 50.
void tst_ChatMessage::uploadKeysNeverCollide()
{
    const QRegularExpression format(QStringLiteral("^message/100_\\d{13}_\\d{4}\\.png$"));
    QSet<QString> keys;
    for (int i = 0; i < 50; ++i) {
        FileMessage file;
        file.setID(QStringLiteral("up-%1").arg(i));
        file.setExt(QStringLiteral("png"));
        file.setLocalPath(m_dir.filePath(QStringLiteral("up.png")));
        startMessageUpload(&file);
        // State and key are read right after the call with no turn of the event loop, so both must
        // be set before startMessageUpload() returns.
        QCOMPARE(file.fileState(), int(FileMessage::FileUploading));
        QVERIFY2(format.match(file.url()).hasMatch(), qPrintable(file.url()));
        keys.insert(file.url());
    }
    QCOMPARE(keys.size(), 50);
}

QTEST_GUILESS_MAIN(tst_ChatMessage)
#include "tst_ChatMessage.moc"
