/*
 * Drives a real chat page against local servers and checks both ends of each message. The fixture
 * is set up once: sandbox first, then the platform's login, the object store and the colleague,
 * each needing addresses or accounts from the one before. The sending test compares what the
 * colleague received with what the client stored and uploaded; the receiving test turns those same
 * bodies into the colleague's messages and follows them back into a new page. Network results are
 * awaited with the QTRY macros, which keep the event loop running meanwhile.
 */
#include "business/chat/CChatViewBase.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "sandbox/KXSandbox.h"
#include "sandbox/KXSandboxData.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXRichEdit.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Bounds on waits, not measurements.
constexpr int kImWaitMs = 30000;
constexpr int kTransferWaitMs = 30000;

const QString kText = QStringLiteral("刹车片到货了，型号 BP-2207");
const QByteArray kFileData = QByteArrayLiteral("order 42: 4 x BP-2207\n");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

QString roomJid()
{
    return KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
}

QString bucket()
{
    return QLatin1String(KXSandboxData::kBucket);
}

// Every string of a message body equal to from becomes to.
QJsonValue replaced(const QJsonValue &value, const QString &from, const QString &to)
{
    // Only a whole match counts: with from "a/b.png" the value "a/b.png" changes, while "see
    // a/b.png" stays as it is. Object keys are not touched.
    if (value.isString())
        return value.toString() == from ? QJsonValue(to) : value;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = replaced(it.value(), from, to);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            array[i] = replaced(array.at(i), from, to);
        return array;
    }
    return value;
}

// The transcript's bubble of a message, or null while it is not shown.
CKXChatViewItem *shownItem(const CChatViewBase &page, const QString &messageId)
{
    const auto *view = page.findChild<CTRVGraphicsView *>(QStringLiteral("graphicsViewChat"));
    for (int i = 0; i < view->getCount(); ++i) {
        CKXChatViewItem *item = view->getItem(i);
        if (item && item->getMsgID() == messageId)
            return item;
    }
    return nullptr;
}

// An unreadable file gives an empty array, which differs from kFileData, so the comparison fails
// rather than passing unnoticed.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A conversation between the two demo accounts through the sandbox's XMPP
// server and object store: the client under test (the first account, logged
// in here with its real IM account) and the colleague (the second, a
// scripted XMPP client, as the platform is one per process). Text, picture
// and file leave the client's chat page and reach the colleague with their
// contents in the store; the same kinds written by the colleague land in the
// client's transcript and their files are downloaded.
class tst_ChatEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs private slots in the order declared. Moved below the next one, this test would
    // leave m_sentBodies empty for it, and its first check would fail.
    void sentFromChatPage();
    void receivedIntoTranscript();

private:
    QList<QJsonObject> colleagueReceived() const;

    // Declared before m_sandbox and so destroyed after it: the folder that holds the sandbox's app
    // directory outlives the sandbox object.
    QTemporaryDir m_dir;
    KXSandbox m_sandbox;
    KXRecordingShell m_shell;
    KXXmppPeer m_colleague;
    QList<QJsonObject> m_sentBodies; // the client's, as the colleague got them
    QImage m_picture;
};

void tst_ChatEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXSandbox::Options options;
    options.appDir = m_dir.filePath(QStringLiteral("app"));
    options.rememberLogin = false;
    QVERIFY2(m_sandbox.start(options), qPrintable(m_sandbox.errorString()));
    KXTestEnv::useAppDir(options.appDir);

    const QList<KXSandbox::DemoUser> users = KXSandbox::demoUsers();
    // Back-end calls the chat layer makes go to the sandbox's JSON-API.
    KXConfiger::instance()->setApiUrl(m_sandbox.apiUrl());
    KXImTiming timing;
    timing.caFile = m_sandbox.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    // The back end's part of the login: the IM token and server.
    auto *business = new KXStubBusiProcess;
    // The first demo user's IM password serves as the token; the lambda keeps its own copy,
    // independent of users.
    const QString token = users.at(0).imPassword;
    business->appLogin = [token](const KXLoginInfo &, KXUser &self, QString &) {
        self.setExtendParam(QStringLiteral("imToken"), token, QStringLiteral("business"));
        return true;
    };
    const quint16 port = m_sandbox.xmppPort();
    business->loadConfigData = [port](QString &) {
        KXConfiger::instance()->setImServer(KXSandbox::domain(), QStringLiteral("127.0.0.1"), port);
        return true;
    };
    KXPlatform *platform = KXPlatform::instance();
    platform->init(business, new KXMemoryPersistence, new KXCodecImpl);
    platform->setWaits(0, 20);
    EventMessageReceiver::instance();
    KXLoginInfo login;
    login.setID(users.at(0).imUser);
    login.setPassword(users.at(0).password);
    platform->DoLogin(login);
    // The service may not exist yet on the first tries, so the pointer is tested before IsActive()
    // is asked.
    QTRY_VERIFY_WITH_TIMEOUT(platform->getImAccountService() && platform->getImAccountService()->IsActive(),
                             kImWaitMs);
    // The stubbed login supplies the IM token only, so the account's ids are filled in here. They
    // have to agree with m_shell.own below: 10231 and 5120 in both.
    KXUser *self = context()->GetMySelf();
    self->setExtID(10231);
    self->setOrgId(QStringLiteral("5120"));
    self->setNick(users.at(0).name);
    m_shell.own = {10231, 5120, users.at(0).imUser};
    IChatShell::install(&m_shell);
    QVERIFY(KXOssInterface::GetInstance()->InitOss(m_sandbox.objectStoreUrl(), QLatin1String(KXSandboxData::kKeyId),
                                                   QLatin1String(KXSandboxData::kKeySecret), bucket(), QString()));

    // Both enter the demo room; the room announces the client to the
    // colleague once it is in.
    KXSession room;
    room.setID(roomJid());
    room.setType(KXSessionRoom);
    context()->OnAddSession(room);
    platform->getImAccountService()->JoinRoom(KXSandbox::roomId());
    QVERIFY(m_colleague.start(QStringLiteral("127.0.0.1"), port, KXSandbox::domain(), m_sandbox.caFile(),
                              users.at(1).imUser, users.at(1).imPassword));
    m_colleague.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                         .arg(roomJid(), users.at(1).imUser));
    // Waits for a presence from an occupant other than the colleague: room/x counts, room/
    // followed by the colleague's own nick does not. A room sends a newcomer the presences of
    // those already inside and announces later arrivals, so either order of entry ends the wait.
    // Once it is over both are in the room, and neither test's messages can go out too early.
    QTRY_VERIFY_WITH_TIMEOUT(m_colleague.count([](const QJsonObject &stanza) {
                                 const QString from = stanza.value(QStringLiteral("from")).toString();
                                 return stanza.value(QStringLiteral("name")).toString() == QLatin1String("presence")
                                        && from.startsWith(roomJid() + QLatin1Char('/'))
                                        && !from.endsWith(QLatin1Char('/') + KXSandbox::demoUsers().at(1).imUser);
                             }) > 0,
                             kImWaitMs);

    m_picture = QImage(64, 48, QImage::Format_RGB32);
    m_picture.fill(QColor(0x20, 0xa0, 0xff));
}

void tst_ChatEndToEnd::cleanupTestCase()
{
    // m_shell is a member of this object, so its pointer is withdrawn before it goes. The sandbox
    // stops last, after the clients that use its servers.
    IChatShell::install(nullptr);
    m_colleague.stop();
    KXPlatform::instance()->uninit();
    KXOssInterface::GetInstance()->UninitOss();
    m_sandbox.stop();
}

// The room's messages from someone else than the colleague, with a body.
QList<QJsonObject> tst_ChatEndToEnd::colleagueReceived() const
{
    // A room sends each message back to its writer too, under the address room/nick; comparing
    // with this address drops the colleague's own echoes.
    const QString own = roomJid() + QLatin1Char('/') + KXSandbox::demoUsers().at(1).imUser;
    QList<QJsonObject> bodies;
    for (const QJsonObject &stanza : m_colleague.received()) {
        if (stanza.value(QStringLiteral("name")).toString() != QLatin1String("message")
            || stanza.value(QStringLiteral("type")).toString() != QLatin1String("groupchat")
            || stanza.value(QStringLiteral("from")).toString() == own || stanza.value(QStringLiteral("body")).isNull())
            continue;
        // A body that is not a JSON object becomes an empty object but still counts, so the
        // caller's check of the number sees it.
        bodies << QJsonDocument::fromJson(stanza.value(QStringLiteral("body")).toString().toUtf8()).object();
    }
    return bodies;
}

void tst_ChatEndToEnd::sentFromChatPage()
{
    QTemporaryDir files;
    const QString picturePath = files.filePath(QStringLiteral("caliper.png"));
    QVERIFY(m_picture.save(picturePath));
    const QString filePath = files.filePath(QStringLiteral("order.txt"));
    {
        // The block ends the QFile's life, which flushes and closes it before sendFile gets the
        // path.
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kFileData);
    }

    CChatViewBase page(nullptr, roomJid());
    page.loadMessages();
    page.findChild<CKXRichEdit *>(QStringLiteral("textEditSendMsg"))->setPlainText(kText);
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("pushButtonSendMsg")), Qt::LeftButton);
    page.sendPicture(picturePath);
    page.sendFile(filePath);

    QTRY_COMPARE_WITH_TIMEOUT(colleagueReceived().size(), 3, kTransferWaitMs);
    m_sentBodies = colleagueReceived();
    // The bodies are sorted by the stored message's type, not by arrival, as uploads may finish in
    // a different order. Type 2 goes to text, 5 to picture, the rest to file; if one kind came
    // twice and another not at all, one of the three stays empty and the check after the loop
    // fails.
    QJsonObject text, picture, file;
    for (const QJsonObject &body : m_sentBodies) {
        // sendMsgKey is the id under which the client stored the message, which ties the
        // colleague's copy to the sender's own.
        const ChatMessage *stored =
            ChatSession::getMessage(roomJid(), body.value(QStringLiteral("sendMsgKey")).toString());
        QVERIFY2(stored, qPrintable(QJsonDocument(body).toJson(QJsonDocument::Compact)));
        // Shown in the sender's own transcript too.
        QVERIFY(shownItem(page, stored->getID()));
        (stored->getType() == 2 ? text : stored->getType() == 5 ? picture : file) = body;
        // Awaited on its own, because the colleague can have the message before the client has
        // marked it as sent.
        QTRY_COMPARE_WITH_TIMEOUT(stored->getSendStatus(), KXMessage::Sent, kImWaitMs);
    }
    QVERIFY(!text.isEmpty() && !picture.isEmpty() && !file.isEmpty());
    // QJsonDocument writes characters outside ASCII as plain UTF-8, not as escapes, so the Chinese
    // text can be searched for byte by byte.
    QVERIFY(QJsonDocument(text).toJson().contains(kText.toUtf8()));

    // The store has what the colleague's client downloads.
    const auto *sentPicture = static_cast<const FileMessage *>(
        ChatSession::getMessage(roomJid(), picture.value(QStringLiteral("sendMsgKey")).toString()));
    QImage uploaded;
    // Fails on an empty object or one that is no image, before the sizes are compared.
    QVERIFY(uploaded.loadFromData(m_sandbox.objectStore()->object(bucket(), sentPicture->url())));
    QCOMPARE(uploaded.size(), m_picture.size());
    const auto *sentFile = static_cast<const FileMessage *>(
        ChatSession::getMessage(roomJid(), file.value(QStringLiteral("sendMsgKey")).toString()));
    QCOMPARE(m_sandbox.objectStore()->object(bucket(), sentFile->url()), kFileData);
}

void tst_ChatEndToEnd::receivedIntoTranscript()
{
    QVERIFY2(m_sentBodies.size() == 3, "needs the messages of the sending test");
    CChatViewBase page(nullptr, roomJid());
    page.loadMessages();

    // The colleague writes the same kinds of message, its files uploaded by
    // its own client under keys of its own.
    const QString colleague = KXSandbox::demoUsers().at(1).imUser;
    QStringList ids;
    for (const QJsonObject &sent : m_sentBodies) {
        // A new key for each message, so that the lookups below cannot find the client's original;
        // Id128 gives 32 hex digits without braces or hyphens.
        const QString id = colleague + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128);
        QJsonObject body = sent;
        body.insert(QStringLiteral("sendMsgKey"), id);
        const auto *original = static_cast<const FileMessage *>(
            ChatSession::getMessage(roomJid(), sent.value(QStringLiteral("sendMsgKey")).toString()));
        // A text message has no stored file, so its body goes out with only the key changed.
        if (original->getType() != 2) {
            // Only the suffix is taken over: the id u_1f and the url message/abc.png give
            // message/u_1f.png.
            const QString key = QStringLiteral("message/%1.%2").arg(id, QFileInfo(original->url()).suffix());
            // The object is copied under the new key, so the client has to download something it
            // did not upload itself.
            QVERIFY(m_sandbox.objectStore()->putObject(
                bucket(), key, m_sandbox.objectStore()->object(bucket(), original->url())));
            // Works wherever the body holds the url, however deeply nested, without naming the
            // field.
            body = replaced(body, original->url(), key).toObject();
        }
        // The JSON is escaped because its quotes and possible angle brackets or ampersands stand
        // inside XML. The three values go into a single arg() call, which fills the places in one
        // pass; in chained calls a "%2" within an earlier value would be taken for a place to
        // fill.
        m_colleague.send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                             .arg(roomJid(), id,
                                  QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped()));
        ids << id;
    }

    for (const QString &id : ids) {
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(page, id), kImWaitMs);
        ChatMessage *message = ChatSession::getMessage(roomJid(), id);
        QVERIFY(message);
        // The body was written by the client and only its key and url were changed, yet the
        // message has to count as the colleague's.
        QCOMPARE(message->getSenderId(), colleague);
        if (message->getType() == 2) {
            QCOMPARE(message->getParam(QStringLiteral("text")).toString(), kText);
            continue;
        }
        auto *file = static_cast<FileMessage *>(message);
        // A picture downloads as it is shown; a file when its bubble is
        // opened.
        if (file->getType() != 5)
            downloadMessageFile(file);
        // localPath() is read only after this state is reached, so the checks below do not meet a
        // half-written file.
        QTRY_COMPARE_WITH_TIMEOUT(file->fileState(), int(FileMessage::FileLocal), kTransferWaitMs);
        if (file->getType() == 5)
            QCOMPARE(QImage(file->localPath()).size(), m_picture.size());
        else
            QCOMPARE(contentOf(file->localPath()), kFileData);
    }
}

// Makes the application object that the page's widgets need, and runs the slots. The include after
// it brings in the moc output, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(tst_ChatEndToEnd)
#include "tst_ChatEndToEnd.moc"
