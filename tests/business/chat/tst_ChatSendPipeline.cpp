/*
 * Follows pictures and files from the chat page through the upload to the object store and on to
 * the IM account. A message is stored first and waits among the pending uploads; a finished upload
 * sends it, and a failed one leaves it waiting for another try. The store is a local fake whose
 * objects can be read back, and the rig records what the IM account was given. Both are started
 * once, while the store's key and the sent list are reset before each test. The tests run in the
 * order they are declared, and the last one shuts the platform down.
 */
#include "business/chat/CChatViewBase.h"

#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXObjectStoreFake.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kRoom = QStringLiteral("tev_1_upload@muc.kx.test");
const QString kBucket = QStringLiteral("chat");
const QString kKeyId = QStringLiteral("key-id");
const QString kSecret = QStringLiteral("key-secret");
// An upper limit and not a delay: the waits end as soon as their condition holds.
constexpr int kTransferWaitMs = 20000;

// Reads the url from the message's parameters. It is also the key under which the fake store keeps
// the uploaded object.
QString urlOf(const KXMessage &message)
{
    return ChatMessage(message).getParam(QStringLiteral("url")).toString();
}

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The one message stored for the room since the spy started.
FileMessage *storedMessage(const QSignalSpy &spy)
{
    // Goes through the recorded signals: argument 0 is the event code, argument 1 carries the room
    // as its id and the message's id as its info string. The first match wins, and null means not
    // stored yet, which send() uses to keep waiting.
    for (const QList<QVariant> &args : spy) {
        const auto event = args.at(1).value<KXEventMessage>();
        if (args.at(0).toUInt() == KXPlatformEvent::MessageAdded && event.getID() == kRoom)
            return static_cast<FileMessage *>(ChatSession::getMessage(kRoom, event.getInfoString()));
    }
    return nullptr;
}

} // namespace

// Pictures and files go through the object store before the IM account
// sees them; the store here is the local fake.
class tst_ChatSendPipeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void fileSentAfterUpload();
    void failedUploadSentAfterRetry();
    void uploadOutlivesPage();
    void pictureSentFromCache();
    void uploadEndingWithoutImAccountFails(); // last: it ends the IM account

private:
    bool initStore(const QString &secret);
    QString writeFile(const QString &name, const QByteArray &data);
    QList<KXMessage> sentMessages() const;
    FileMessage *send(CChatViewBase &page, const QString &path, bool picture);

    QTemporaryDir m_dir;
    QTemporaryDir m_storeDir;
    QTemporaryDir m_files;
    KXChatTestRig m_rig;
    KXObjectStoreFake m_store;
};

void tst_ChatSendPipeline::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // The fake is given the same key id and secret that initStore() hands to the client by default
    // in init(), so a different secret is enough to make uploads fail.
    QVERIFY2(m_store.start(m_storeDir.path(), kKeyId, kSecret), qPrintable(m_store.errorString()));
    KXSession session;
    session.setID(kRoom);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
    m_rig.im->active = true;
}

// Sets the right secret again each time, because failedUploadSentAfterRetry() changes it on the
// shared client.
void tst_ChatSendPipeline::init()
{
    QVERIFY(initStore(kSecret));
    m_rig.im->clearSent();
}

void tst_ChatSendPipeline::cleanupTestCase()
{
    KXOssInterface::GetInstance()->UninitOss();
}

// Returns true for a wrong secret too, as failedUploadSentAfterRetry() expects; the refusal shows
// only when something is uploaded.
bool tst_ChatSendPipeline::initStore(const QString &secret)
{
    return KXOssInterface::GetInstance()->InitOss(m_store.endpoint(), kKeyId, secret, kBucket, QString());
}

// Returns an empty path if the file can't be opened or is written only in part. The file closes on
// return, so its contents are complete before a page reads it.
QString tst_ChatSendPipeline::writeFile(const QString &name, const QByteArray &data)
{
    QFile file(m_files.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return file.fileName();
}

// Drops the room each message was sent to; a test that needs the room reads the rig's list
// directly.
QList<KXMessage> tst_ChatSendPipeline::sentMessages() const
{
    QList<KXMessage> messages;
    for (const auto &entry : m_rig.im->sent())
        messages << entry.second;
    return messages;
}

FileMessage *tst_ChatSendPipeline::send(CChatViewBase &page, const QString &path, bool picture)
{
    // The spy must be listening before the page sends, or a message stored at once would be
    // missed. The wait then runs the event loop for messages stored later, and null is returned if
    // none appears in time.
    QSignalSpy spy(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    if (picture)
        page.sendPicture(path);
    else
        page.sendFile(path);
    if (!QTest::qWaitFor([&spy] { return storedMessage(spy) != nullptr; }))
        return nullptr;
    return storedMessage(spy);
}

void tst_ChatSendPipeline::fileSentAfterUpload()
{
    CChatViewBase page(nullptr, kRoom);
    FileMessage *message = send(page, writeFile(QStringLiteral("order.txt"), "order 42"), false);
    QVERIFY(message);
    // Stored and shown at once, sent only when the store has the file.
    QVERIFY(ChatPendingUploads::instance()->contains(message->getID()));
    // Runs the event loop, which lets the upload move on; the check for a pending upload therefore
    // has to come before it.
    QTRY_COMPARE_WITH_TIMEOUT(sentMessages().size(), 1, kTransferWaitMs);
    const KXMessage sent = sentMessages().first();
    // Storing, uploading and sending all concern one message, so the id must not change on the
    // way.
    QCOMPARE(sent.getID(), message->getID());
    QCOMPARE(m_rig.im->sent().first().first, kRoom);
    QCOMPARE(m_store.object(kBucket, urlOf(sent)), QByteArray("order 42"));
    QVERIFY(!ChatPendingUploads::instance()->contains(message->getID()));
}

void tst_ChatSendPipeline::failedUploadSentAfterRetry()
{
    // Replaces the secret init() has just set, so that the store refuses the upload.
    QVERIFY(initStore(QStringLiteral("wrong-secret")));
    CChatViewBase page(nullptr, kRoom);
    page.loadMessages(); // the transcript marks the failure
    FileMessage *message = send(page, writeFile(QStringLiteral("refused.txt"), "refused"), false);
    QVERIFY(message);
    QTRY_COMPARE_WITH_TIMEOUT(message->fileState(), int(FileMessage::FileUploadFailed), kTransferWaitMs);
    QCOMPARE(message->getSendStatus(), KXMessage::SendFailed);
    // A failed upload must not reach the IM account, and the message has to stay pending, since
    // the retry below depends on that entry.
    QVERIFY(sentMessages().isEmpty());
    QVERIFY(ChatPendingUploads::instance()->contains(message->getID()));

    // Sending again uploads the same message; its success sends it.
    QVERIFY(initStore(kSecret));
    // Passes the stored message itself and not the file again, so the retry keeps the id that the
    // checks compare.
    startMessageUpload(message);
    QTRY_COMPARE_WITH_TIMEOUT(sentMessages().size(), 1, kTransferWaitMs);
    QCOMPARE(sentMessages().first().getID(), message->getID());
    QCOMPARE(m_store.object(kBucket, message->url()), QByteArray("refused"));
}

void tst_ChatSendPipeline::uploadOutlivesPage()
{
    auto page = std::make_unique<CChatViewBase>(nullptr, kRoom);
    page->sendFile(writeFile(QStringLiteral("closed.txt"), "sent anyway"));
    // The page goes right after sendFile(), with no event loop run by the test in between, so the
    // upload and the sending after it can't rely on the page being alive.
    page.reset();
    QTRY_COMPARE_WITH_TIMEOUT(sentMessages().size(), 1, kTransferWaitMs);
    QCOMPARE(m_store.object(kBucket, urlOf(sentMessages().first())), QByteArray("sent anyway"));
}

void tst_ChatSendPipeline::pictureSentFromCache()
{
    // Width and height differ so that swapping them would be noticed in the checks below.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = m_files.filePath(QStringLiteral("photo.png"));
    QVERIFY(picture.save(path));
    CChatViewBase page(nullptr, kRoom);
    FileMessage *message = send(page, path, true);
    QVERIFY(message);
    QTRY_COMPARE_WITH_TIMEOUT(sentMessages().size(), 1, kTransferWaitMs);
    const ChatMessage sent(sentMessages().first());
    const QString cached =
        KXOssInterface::GetInstance()->getLocalPath(sent.getParam(QStringLiteral("url")).toString());
    QVERIFY(!cached.isEmpty());
    // The message sent points to the cached copy, whose path is derived from its url, and not to
    // the photo.png that was picked.
    QCOMPARE(sent.getLocalParam(QStringLiteral("localPath")), cached);
    // A missing or unreadable file would load as a null image of size 0 by 0, so this also proves
    // that the cached picture exists.
    QCOMPARE(QImage(cached).size(), QSize(40, 30));
    QCOMPARE(sent.getParam(QStringLiteral("picWidth")).toInt(), 40);
    QCOMPARE(sent.getParam(QStringLiteral("picHeight")).toInt(), 30);
}

void tst_ChatSendPipeline::uploadEndingWithoutImAccountFails()
{
    KXMessage message;
    message.setID(QStringLiteral("upload-no-im"));
    message.setSessionId(kRoom);
    message.setType(KXMessageType::File);
    message.setSendStatus(KXMessage::Sending);
    // Message and pending entry are made by hand while the platform is still up; after uninit()
    // only the end of the upload is left to happen.
    context()->OnAddMessage(message, true);
    ChatPendingUploads::instance()->add(message);
    KXPlatform::instance()->uninit();

    KXFileInfo file;
    // The id is what ties the finished file to its pending message. The result is reported
    // directly, so neither the store nor the event loop takes part.
    file.m_msgId = message.getID();
    ChatPendingUploads::instance()->onUploadFinished(file, 200);
    const ChatMessage *stored = ChatSession::getMessage(kRoom, message.getID());
    QVERIFY(stored);
    // The upload itself went well, but with no IM account to send through the message must end as
    // failed instead of staying at Sending.
    QCOMPARE(stored->getSendStatus(), KXMessage::SendFailed);
    // Sending it again still finds it.
    QVERIFY(ChatPendingUploads::instance()->contains(message.getID()));
}

QTEST_MAIN(tst_ChatSendPipeline)
#include "tst_ChatSendPipeline.moc"
