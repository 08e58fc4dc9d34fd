/*
 * Brings up the platform on stub services and logs in, so that chat code can run without a server
 * or a real shell. Messages sent go through the recording account and UI events through the
 * recording shell; both keep them in order behind a mutex until a test reads or clears them.
 * start() has to succeed before the other parts are used, and it installs pointers to the rig's
 * own members, so the rig must outlive the chat code that uses them.
 */
#include "tests/business/KXChatTestRig.h"

#include "business/chat/MsgPhoneWnd.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/SessionOperations.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QtTest>

void KXRecordingIm::SendIMMessage(const QString &sessionId, KXMessage message)
{
    // The base class runs before the lock is taken: the mutex is not recursive, so a call from
    // there back into sent() would otherwise deadlock.
    KXStubImAccountService::SendIMMessage(sessionId, message);
    std::lock_guard<std::mutex> locker(m_sentMutex);
    m_sent.append({sessionId, message});
}

void KXRecordingIm::CreateSession(const KXSession &session)
{
    KXStubImAccountService::CreateSession(session);
    // With the flag cleared, the session is not filed here, which lets a test look at the time
    // before the room is up.
    if (fileCreatedSessions)
        KXPlatform::instance()->getContextService()->OnAddSession(session);
}

QList<QPair<QString, KXMessage>> KXRecordingIm::sent() const
{
    // The list is copied under the lock, so the caller can walk it while further messages are
    // recorded.
    std::lock_guard<std::mutex> locker(m_sentMutex);
    return m_sent;
}

void KXRecordingIm::clearSent()
{
    std::lock_guard<std::mutex> locker(m_sentMutex);
    m_sent.clear();
}

void KXRecordingShell::notifyUIEvent(unsigned code, const KXEventMessage &message)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // Only the code and the message's id are kept; a test cannot read the rest of the event
    // afterwards.
    m_events.append({code, message.getID()});
}

QList<QPair<unsigned, QString>> KXRecordingShell::events() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_events;
}

void KXRecordingShell::clear()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_events.clear();
}

bool KXChatTestRig::start(const QString &appDir)
{
    KXTestEnv::useAppDir(appDir);
    im = std::make_shared<KXRecordingIm>();
    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    platform->setWaits(0, 20);
    // The factory reads im when it is called, so im must be set before the login below, and the
    // platform gets the same object the test inspects.
    platform->setImAccountServiceFactory([this](IContextService *, IKXCodec *) { return im; });
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    login.setPassword(QStringLiteral("secret-pass"));
    platform->DoLogin(login);
    // Login goes on while the event loop runs, so this waits up to 20 seconds for an account that
    // exists and a login that is over.
    if (!QTest::qWaitFor([platform] { return platform->getImAccountService() && !platform->isLogining(); }, 20000))
        return false;
    KXUser *self = platform->getContextService()->GetMySelf();
    self->setExtID(5);
    self->setOrgId(QStringLiteral("12"));
    self->setNick(QStringLiteral("阿明"));
    self->setOrgsName(QStringLiteral("东方"));
    // These repeat the values just given to the context's own user: database id 5, organisation 12
    // (text there, a number here) and login id "100". Change them together, or shell and context
    // disagree about who is logged in.
    shell.own = {5, 12, QStringLiteral("100")};
    IChatShell::install(&shell);
    SessionOperationWaits waits;
    waits.pollIntervalMs = 10;
    waits.showPollLimitMs = 1000;
    setSessionOperationWaits(waits);
    return true;
}

KXUser *KXChatTestRig::addUser(const QString &id, int dbId, const QString &orgId)
{
    KXUser user;
    user.setID(id);
    user.setExtID(dbId);
    user.setOrgId(orgId);
    user.setNick(QStringLiteral("nick") + id);
    user.setOrgsName(QStringLiteral("org") + orgId);
    // The local user ends with this call, so callers must work with the pointer the context
    // returns. For id "7" and orgId "12" the nick is "nick7" and the organisation "org12".
    return KXPlatform::instance()->getContextService()->OnAddUser(user);
}

MsgPhoneWnd *KXChatTestRig::shownPhoneWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A closed window can stay among the top-level widgets until it is deleted, hence the test
        // for visibility.
        if (auto *found = qobject_cast<MsgPhoneWnd *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}
