/*
 * Prepares and clears away what the conversation list's tests share, and gives them helpers that
 * file sessions and read rows back. Setup starts the chat rig, then the API fake, whose address
 * goes into the configuration once it is running. Sessions built by the helpers live in the
 * platform's context, which outlasts a single case, so the end of a case has to remove them. The
 * list itself is made by the test and passed in for reading.
 */
#include "tests/business/chat/KXChatListTestRig.h"

#include "business/chat/CMsgChatList.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "ui/CKXList.h"

#include <QtTest>

const QString KXChatListTestRig::kDomain = QStringLiteral("@muc.kx.test");
const QString KXChatListTestRig::kStickOrganPath = QStringLiteral("/trv2/ofm027");
const QString KXChatListTestRig::kServiceRoomPath = QStringLiteral("/trv2/cs001");
const QString KXChatListTestRig::kRoomDetailPath = QStringLiteral("/trv2/rms002");

IContextService *KXChatListTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *KXChatListTestRig::addSession(const QString &id, quint64 lastTime, bool hidden, int subType, unsigned unread)
{
    ChatSession session;
    session.setID(id);
    session.setName(QStringLiteral("name of ") + id);
    session.setLastTime(lastTime);
    session.setIsHidden(hidden);
    session.setInc(unread);
    // Zero means the caller has no sub type in mind, so the session keeps its default.
    if (subType)
        session.setSubType(subType);
    // The local session ends with this call, so the caller gets the context's pointer. It is valid
    // until finishCase() deletes the session.
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

QString KXChatListTestRig::organId(int n)
{
    return QStringLiteral("organ_0_12_%1_5_%2").arg(n).arg(n + 40) + kDomain;
}

QStringList KXChatListTestRig::visibleRows(CMsgChatList &list)
{
    QStringList rows;
    for (int i = 0; i < list.list()->count(); ++i) {
        // The cast is unchecked, so each row of the list has to be a CKXListItem.
        auto *item = static_cast<CKXListItem *>(list.list()->item(i));
        if (item->isHidden())
            continue;
        const int type = item->getItemType();
        rows << ((type == 4 || type == 5) ? QStringLiteral("#%1").arg(type) : item->getSessionID());
    }
    return rows;
}

void KXChatListTestRig::setUp()
{
    // Queued signals and signal spies can carry a CKXListItem pointer only once its type is
    // registered at run time.
    qRegisterMetaType<CKXListItem *>();
    QVERIFY(m_rig.start(m_dir.path()));
    EventMessageReceiver::instance();
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // The cases start with failing routes, so a pause between retries would slow the tests down.
    ApiServiceBase::RetryInterval = 0;
}

void KXChatListTestRig::resetCase()
{
    QVERIFY(m_fake.reset());
    const QString failed = KXApiTestTools::reply(QStringLiteral("500"));
    for (const QString &path : {kStickOrganPath, kServiceRoomPath, kRoomDetailPath, QStringLiteral("/trv2/oum114")})
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, failed));
    KXConfiger::instance()->setSingleGroup(QString());
    DataContext::setStickOrgan(ServiceOrganInfo());
    m_rig.shell.clear();
}

// If the pool is still busy after 30 seconds, QVERIFY returns from here and the sessions stay,
// since a running task may still use them.
void KXChatListTestRig::finishCase()
{
    // Pool tasks of the test (details, lookups) finish before their sessions go.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    // Results the tasks posted to this thread are delivered while their sessions still exist.
    QCoreApplication::processEvents();
    for (void *object : context()->GetSpecificList(QStringLiteral("Session")))
        context()->OnDeleteSession(static_cast<KXSession *>(object));
    // Events that the deletions queued are handled now, not in the next case.
    QCoreApplication::processEvents();
}
