/*
 * Prepares the shared state of page operation tests in two stages. setUp() starts the chat rig and
 * the API fake, files users and a room in the client's context and shortens the process-wide
 * waits. resetCase() relies on that fake and shell: it wipes what the previous case left in them,
 * then builds the page anew. finishCase() drops the page before it uninstalls the shell.
 */
#include "tests/business/cef3/KXPageOperationsTestRig.h"

#include "business/cef3/JsRoomOperations.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"

#include <QJsonDocument>
#include <QtTest>

const QString KXPageOperationsTestRig::kMuc = QStringLiteral("@muc.kx.test");

IContextService *KXPageOperationsTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *KXPageOperationsTestRig::addSession(const QString &id, const QStringList &members,
                                                 const QStringList &admins)
{
    ChatSession session;
    session.setID(id);
    for (const QString &member : members)
        session.addUser(member);
    for (const QString &admin : admins)
        session.addAdmin(admin);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

QVariant KXPageOperationsTestRig::json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).toVariant();
}

void KXPageOperationsTestRig::setUp()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // Taken after the chat rig has started, so that the page shell reports the same own user as
    // the rig's shell.
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    KXChatTestRig::addUser(QStringLiteral("1234"), 1234, QStringLiteral("8"));
    // Begins with the digits of the user above, so a lookup that stops at the first letter would
    // pick the wrong one.
    KXChatTestRig::addUser(QStringLiteral("1234a56"), 99, QStringLiteral("8"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    JsRoomOperations::Waits waits;
    waits.noticeDelayMs = 1;
    waits.detailDelayMs = 1;
    waits.sentWaitSecs = 0;
    JsRoomOperations::setWaits(waits);
    addSession(QStringLiteral("tev_1_known") + kMuc, {QStringLiteral("201"), QStringLiteral("nobody")});
}

void KXPageOperationsTestRig::resetCase()
{
    // The server knows no user and no room the tests do not file themselves.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    m_shell.clear();
    m_rig.im->clearSent();
    // The old page goes before the new one is built; otherwise two browser runtimes and two
    // operation tables would exist for a moment.
    m_page.reset();
    m_page = std::make_unique<KXPageRig>();
    QVERIFY(m_page->openPage());
    m_boxes = std::make_unique<KXBoxAnswerer>();
}

void KXPageOperationsTestRig::finishCase()
{
    m_boxes.reset();
    m_page.reset();
    IChatShell::install(nullptr);
}
