/*
 * Checks the path of an outgoing message through MessageSender, ChatPendingUploads and
 * MessageForwarder. Text goes straight to the IM account, while pictures and files are stored and
 * wait until their upload is reported done. Two recording accounts are in play, the one handed to
 * the sender or forwarder and the one belonging to the test rig, and comparing them shows which
 * way a message left. The rig must be started and the room added to the context before a test
 * sends anything.
 */
#include "business/conversation/MessageSender.h"

#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/MessageForwarder.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/KXChatTestRig.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// All sends and resends go to this one room, so its messages pile up from row to row.
const QString kRoom = QStringLiteral("tev_1_sender@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

// The sender and the forwarder without a chat page: what each kind of
// message looks like when it is stored, and where it goes. The IM account
// is handed in, so the platform's own account hears nothing.
class tst_MessageSender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sendsByKind_data();
    void sendsByKind();
    void resentUploadIsSentOnceUploaded_data();
    void resentUploadIsSentOnceUploaded();
    void forwardToUserOpensTheirChat();

private:
    // Declared before the rig, so it is destroyed after it and the directory outlasts what was
    // started in it.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    // Separate from the rig's own account, m_rig.im, so that a message sent through the wrong one
    // shows up.
    std::shared_ptr<KXRecordingIm> m_im = std::make_shared<KXRecordingIm>();
};

void tst_MessageSender::initTestCase()
{
    // The rig comes first, since context() goes through the platform. The room has to be in the
    // context for ChatSession::getSession to find it later.
    QVERIFY(m_rig.start(m_dir.path()));
    KXSession session;
    session.setID(kRoom);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
}

void tst_MessageSender::sendsByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<bool>("sentAtOnce"); // else it waits for its upload
    QTest::addColumn<QString>("scaledParam"); // the fitted copy's parameter, if any
    QTest::addColumn<bool>("scaled");         // whether that copy differs from the picture

    QTest::newRow("text") << "text" << 2u << true << QString() << false;
    QTest::newRow("picture from the input box") << "preview" << 5u << false << "thumbLocalPath" << true;
    QTest::newRow("picture that fits the large view") << "large" << 5u << false << "thumb1000LocalPath" << false;
    QTest::newRow("file") << "file" << 6u << false << QString() << false;
}

void tst_MessageSender::sendsByKind()
{
    QFETCH(QString, kind);
    QFETCH(unsigned, type);
    QFETCH(bool, sentAtOnce);
    QFETCH(QString, scaledParam);
    QFETCH(bool, scaled);

    const QString picture = m_dir.filePath(QStringLiteral("photo.png"));
    // Wider than high, so the width is the side that scaling limits; the check below therefore
    // compares the copy's width with kPreviewSide.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(picture));
    // Both accounts are emptied because earlier rows leave their messages in them.
    m_im->clearSent();
    m_rig.im->clearSent();
    // The sender takes a function that returns the account, not the account itself; the cast turns
    // the recorder into the interface that function must return.
    const MessageSender sender(kRoom, context(), [this] { return std::static_pointer_cast<IImAccountService>(m_im); });

    KXMessage message;
    if (kind == QLatin1String("text"))
        message = sender.textMessage(QStringLiteral("hello"));
    else if (kind == QLatin1String("preview"))
        message = sender.pictureMessage(picture, MessageSender::kPreviewSide);
    else if (kind == QLatin1String("large"))
        message = sender.pictureMessage(picture, MessageSender::kLargeSide);
    else
        message = sender.fileMessage(picture);
    sender.send(message);

    ChatSession *session = ChatSession::getSession(kRoom);
    QVERIFY(session);
    const QList<KXMessage *> messages = session->getSortedMessages();
    QVERIFY(!messages.isEmpty());
    // Earlier rows left messages in the same room, so the one just sent is the last in sorted
    // order.
    const ChatMessage stored(*messages.last());
    QCOMPARE(stored.getType(), type);
    QVERIFY(stored.getID().startsWith(QStringLiteral("100_")));
    QCOMPARE(stored.getSenderId(), QStringLiteral("100"));
    QCOMPARE(stored.getSessionId(), kRoom);
    // A message is either sent or waiting, and not both: this count and the pending entry checked
    // below must be opposites.
    QCOMPARE(m_im->sent().size(), sentAtOnce ? 1 : 0);
    QVERIFY(m_rig.im->sent().isEmpty());
    QCOMPARE(ChatPendingUploads::instance()->contains(stored.getID()), !sentAtOnce);
    if (sentAtOnce) {
        QCOMPARE(m_im->sent().first().first, kRoom);
        QCOMPARE(m_im->sent().first().second.getID(), stored.getID());
    }
    if (!scaledParam.isEmpty()) {
        const QString copy = stored.getLocalParam(scaledParam);
        // For the input box picture the parameter names a new, smaller file. For a picture that
        // already fits, it names the original and no copy is made.
        QCOMPARE(copy != picture, scaled);
        if (scaled)
            QCOMPARE(QImage(copy).width(), MessageSender::kPreviewSide);
    }
    if (type == 6u) {
        const auto *file = static_cast<const FileMessage *>(messages.last());
        QCOMPARE(file->name(), QStringLiteral("photo.png"));
        QCOMPARE(file->ext(), QStringLiteral("png"));
    }
}

void tst_MessageSender::resentUploadIsSentOnceUploaded_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture whose waiting entry is gone") << true;
    QTest::newRow("file whose waiting entry is gone") << false;
}

// A failed picture or file of an earlier run is in the store, not among the
// uploads waiting to be sent; sent again, it goes once its upload is done.
void tst_MessageSender::resentUploadIsSentOnceUploaded()
{
    QFETCH(bool, picture);
    const QString path = m_dir.filePath(QStringLiteral("again.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    const MessageSender sender(kRoom, context(), [this] { return std::static_pointer_cast<IImAccountService>(m_im); });
    KXMessage message = picture ? sender.pictureMessage(path, MessageSender::kLargeSide) : sender.fileMessage(path);
    // Stamped by hand because send() is bypassed here; the lookup below needs the message's ID.
    // Storing it directly as failed leaves no entry among the waiting uploads, which is the state
    // to test.
    sender.stamp(message);
    message.setSendStatus(KXMessage::SendFailed);
    context()->OnAddMessage(message, false);
    KXMessage *stored = ChatSession::getMessage(kRoom, message.getID());
    QVERIFY(stored);
    QVERIFY(!ChatPendingUploads::instance()->contains(stored->getID()));
    // This test watches the rig's account: once an upload is done, ChatPendingUploads sends
    // through the platform's account, not through the one given to the sender.
    m_rig.im->clearSent();

    sender.sendAgain(stored);
    QCOMPARE(stored->getSendStatus(), KXMessage::Sending);
    QVERIFY(ChatPendingUploads::instance()->contains(stored->getID()));
    // The object store reports the upload done.
    KXFileInfo uploaded;
    // The report finds its waiting message by m_msgId. Status 200 stands for success, upon which
    // the message is sent once and its entry removed.
    uploaded.setFile(path);
    uploaded.m_msgId = stored->getID();
    uploaded.m_url = static_cast<FileMessage *>(stored)->url();
    ChatPendingUploads::instance()->onUploadFinished(uploaded, 200);
    QCOMPARE(m_rig.im->sent().size(), 1);
    QCOMPARE(m_rig.im->sent().first().second.getID(), stored->getID());
    QVERIFY(!ChatPendingUploads::instance()->contains(stored->getID()));
}

void tst_MessageSender::forwardToUserOpensTheirChat()
{
    // Both ends of the chat are registered before forwarding; the expected chat ID below is built
    // from the same two user IDs.
    KXChatTestRig::addUser(QStringLiteral("100"), 40, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("201"), 41, QStringLiteral("8"));
    m_im->clearSent();
    KXMessage original;
    original.setID(QStringLiteral("source"));
    original.setSessionId(kRoom);
    original.setSenderId(QStringLiteral("201"));
    original.setType(KXMessageType::Text);
    ForwardTarget user;
    user.buId = QStringLiteral("201");

    // The forwarder is a temporary and is gone at the end of this statement, while the send is
    // waited for afterwards. The work it starts must therefore not depend on the object staying
    // alive.
    MessageForwarder(m_im, QStringLiteral("100")).forward({original}, {user});

    const QString peerChat = buildOrganSessionId(QStringLiteral("201"), QStringLiteral("100"));
    QTRY_COMPARE(m_im->sent().size(), 1);
    QVERIFY(ChatSession::getSession(peerChat));
    const KXMessage copy = m_im->sent().first().second;
    QCOMPARE(m_im->sent().first().first, peerChat);
    QCOMPARE(copy.getSessionId(), peerChat);
    QCOMPARE(copy.getSenderId(), QStringLiteral("100"));
    // The copy needs an ID of its own, or it would clash with the original, which may be known
    // under that ID.
    QVERIFY(copy.getID() != original.getID());

    // Without an IM account nothing is sent and no chat is opened.
    context()->OnDeleteSession(context()->GetSession(peerChat));
    // The chat was deleted just before, so getSession would find it again only if this call had
    // opened it.
    MessageForwarder(nullptr, QStringLiteral("100")).forward({original}, {user});
    QVERIFY(!ChatSession::getSession(peerChat));
}

QTEST_MAIN(tst_MessageSender)
#include "tst_MessageSender.moc"
