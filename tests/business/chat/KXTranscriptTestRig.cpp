/*
 * Keeps the message context in a known state around each transcript test and builds the messages
 * the tests act on. setUp() starts the chat rig once; resetCase() then files both rooms and one
 * text message, and finishCase() deletes the rooms again. Messages go straight into the context
 * the platform holds, so all of this works on shared state.
 */
#include "tests/business/chat/KXTranscriptTestRig.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtTest>

const QString KXTranscriptTestRig::kRoom = QStringLiteral("tev_1_actions@muc.kx.test");
const QString KXTranscriptTestRig::kOtherRoom = QStringLiteral("tev_1_forward@muc.kx.test");

IContextService *KXTranscriptTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

KXMessage KXTranscriptTestRig::roomMessage(const QString &id, unsigned type, const QString &sender, int second)
{
    KXMessage message;
    message.setID(id);
    message.setType(type);
    message.setSessionId(kRoom);
    message.setSenderId(sender);
    // The time is a fixed base plus whole seconds: second 3 gives 1765000003000. Messages left at
    // the default 0 share one time.
    message.setTime(1765000000000ull + quint64(second) * 1000);
    message.setSendStatus(KXMessage::Sent);
    return message;
}

void KXTranscriptTestRig::addLinkNotice(const QString &id, const QString &sender, const QString &text, const QString &business,
                   const QString &link)
{
    KXMessage notice = roomMessage(id, 12, sender);
    ChatMessage chat(notice);
    chat.setText(text);
    chat.setBusinessType(business);
    chat.setLinkText(link);
    context()->OnAddMessage(notice, false);
}

void KXTranscriptTestRig::addRoom(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
}

void KXTranscriptTestRig::setUp()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // Requests (the packed record's) find no server: nothing listens there.
    KXConfiger::instance()->setApiUrl(QStringLiteral("http://127.0.0.1:9/trv2"));
    // These requests are bound to fail, so a pause between tries would only slow the tests.
    ApiServiceBase::RetryInterval = 0;
}

void KXTranscriptTestRig::finishRun()
{
    QThreadPool::globalInstance()->waitForDone();
}

void KXTranscriptTestRig::resetCase()
{
    addRoom(kRoom);
    addRoom(kOtherRoom);
    KXMessage text = roomMessage(QStringLiteral("t1"), 2);
    ChatMessage(text).setText(QStringLiteral("刹车片有货"));
    ChatMessage(text).setContentParam(QStringLiteral("note"), QStringLiteral("kept"));
    context()->OnAddMessage(text, false);
    // Cleared last, so that a test counts only what it sent itself.
    m_rig.im->clearSent();
}

void KXTranscriptTestRig::finishCase()
{
    for (const QString &id : {kRoom, kOtherRoom}) {
        // A test may have deleted the room already, so a missing session is passed over.
        if (KXSession *session = context()->GetSession(id))
            context()->OnDeleteSession(session);
    }
}

FileMessage *KXTranscriptTestRig::addFile(const QString &id, unsigned type, const QString &name,
                                          const QString &localPath, int state)
{
    KXMessage message = roomMessage(id, type);
    auto *file = static_cast<FileMessage *>(&message);
    file->setName(name);
    // The suffix is what follows the last dot: "a.tar.gz" gives "gz".
    file->setExt(QFileInfo(name).suffix());
    file->setLocalPath(localPath);
    file->setFileState(state);
    context()->OnAddMessage(message, false);
    // Looked up again by id, because the local message ends with this function; the pointer is to
    // the stored one.
    return static_cast<FileMessage *>(static_cast<KXMessage *>(ChatSession::getMessage(kRoom, id)));
}
