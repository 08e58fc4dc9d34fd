/*
 * Prepares the platform for tests of the conversation window: users, a replacement shell, the API
 * fake and short waits. A test files a room with addRoom(), opens a window on it, and calls
 * settle() whenever it needs the answers of background calls. Much of what the window reads is
 * process-wide, such as the single-group, buyer and page-window settings, so finishCase() puts
 * these back for the next case.
 */
#include "tests/business/chat/KXChatViewTestRig.h"

#include "business/api/ApiService.h"
#include "business/chat/CMsgChatView.h"
#include "business/chat/SessionPageWindows.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"

#include <QThreadPool>
#include <QtTest>

const QString KXChatViewTestRig::kDomain = QStringLiteral("@muc.kx.test");

IContextService *KXChatViewTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *KXChatViewTestRig::addRoom(const Room &room)
{
    ChatSession session;
    session.setID(room.id);
    session.setType(KXSessionRoom);
    session.setName(QStringLiteral("主题房间"));
    session.setNick(QStringLiteral("对方"));
    session.setOrganId(room.organId);
    session.setOrganShotName(QStringLiteral("对方公司"));
    session.setUnionId(room.unionId);
    session.setUnionName(QStringLiteral("联盟"));
    // User 201 is one of those filed in setUp().
    session.setBuid(QStringLiteral("201"));
    for (const QString &id : room.admins)
        session.addAdmin(id);
    for (const QString &id : room.members)
        session.addUser(id);
    // The room is marked as complete, history and details alike, so a window opened on it has no
    // reason to load either.
    session.setIsHistoryLoad(true);
    session.setDetailLoad(true);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

// Waits without a time limit and makes one round only. A task started while the events are
// processed is not waited for, so a chain of two calls needs settle() twice.
void KXChatViewTestRig::settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// An empty result is left out of the reply altogether instead of being sent as an empty object.
QString KXChatViewTestRig::reply(const QString &code, const QJsonObject &result)
{
    return result.isEmpty() ? KXApiTestTools::reply(code) : KXApiTestTools::reply(code, result);
}

void KXChatViewTestRig::setUp()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // Replaces the shell of the chat rig, so the own-user data is copied from there first; that
    // requires m_rig.start() to have run. The installed pointer refers to a member, so the rig
    // must outlive its use.
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("203"), 32, QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // A test that lets a staff request run out waits one second, and a transfer pauses for 10 ms.
    MsgChatViewWaits waits;
    waits.staffRequestSecs = 1;
    waits.transferPauseMs = 10;
    CMsgChatView::setWaits(waits);
}

void KXChatViewTestRig::resetCase()
{
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, reply(QStringLiteral("404"))));
    m_rig.im->clearSent();
    m_shell.clear();
    // StaffShell adds this flag to the recording shell, whose clear() does not know it.
    m_shell.staff = false;
    m_boxes.texts.clear();
}

void KXChatViewTestRig::finishCase()
{
    KXConfiger::instance()->setSingleGroup(QString());
    TRV::RunConfig::instance()->setSingleGroup(false);
    TRV::RunConfig::instance()->setBuyer(false);
    DataContext::setIsPap(false);
    // A default object takes the place of any page windows a test installed.
    SessionPageWindows::install(SessionPageWindows());
}
