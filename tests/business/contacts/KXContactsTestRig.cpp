/*
 * Gives the contacts tests a running platform, canned back end replies and recorded windows. A
 * test calls start() first, fills DataContext through setLogin() and storeGroups(), and builds
 * reply texts from the result helpers with paged() or refused(). After an action it calls
 * settle(), so that pool jobs and their queued replies are done before it looks at sentBodies() or
 * the recorded calls. KXRecordingWindows is the installed IContactsWindows for as long as it
 * lives, unless another one takes its place.
 */
#include "tests/business/contacts/KXContactsTestRig.h"

#include "business/api/records/CimOrganInfo.h"
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/UserInfo.h"
#include "business/context/DataContext.h"
#include "business/conversation/KXCodecImpl.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

KXRecordingWindows::KXRecordingWindows()
{
    // Resetting first makes current() return the built-in windows. Without it, a recorder that is
    // still installed would be taken for them and rows would be passed on to it.
    IContactsWindows::install(nullptr);
    m_builtIn = IContactsWindows::current();
    IContactsWindows::install(this);
}

KXRecordingWindows::~KXRecordingWindows()
{
    // If another implementation was installed meanwhile, it stays in place.
    if (IContactsWindows::current() == this)
        IContactsWindows::install(nullptr);
}

QWidget *KXRecordingWindows::createPage(Page page)
{
    calls << QStringLiteral("createPage %1").arg(int(page));
    // The page has no parent yet, so whoever receives it must parent or delete it.
    return new KXContactsTestPage;
}

int KXRecordingWindows::chooseStaff(QWidget *, const QString &organId)
{
    calls << QStringLiteral("chooseStaff ") + organId;
    return 0;
}

int KXRecordingWindows::editOfflineOrgan(QWidget *, const QString &title, int groupId, const CimOrganInfo &organ,
                                         const std::function<void()> &saved, QWidget *)
{
    calls << QStringLiteral("editOfflineOrgan %1 %2 %3").arg(title).arg(groupId).arg(organ.id);
    // Plays a successful save: the callback runs before the call returns, and only for result 1.
    // An empty callback is allowed.
    if (dialogResult == 1 && saved)
        saved();
    return dialogResult;
}

int KXRecordingWindows::importOfflineOrgans(QWidget *)
{
    calls << QStringLiteral("importOfflineOrgans");
    return 0;
}

int KXRecordingWindows::showPayAccounts(QWidget *, int organId)
{
    calls << QStringLiteral("showPayAccounts %1").arg(organId);
    return 0;
}

bool KXRecordingWindows::chooseFriendGroup(QWidget *, const std::function<void(int)> &followUp)
{
    calls << QStringLiteral("chooseFriendGroup");
    if (chosenGroup == 0)
        return false;
    // Runs before the caller gets true, and must be callable here; a cancelled choice never
    // reaches it.
    followUp(chosenGroup);
    return true;
}

QWidget *KXRecordingWindows::createFoundOrganRow(int organId, const QString &organName, int personal, bool strict,
                                                 const QString &detail, int operatorType,
                                                 const RowOperator &onOperator)
{
    QWidget *row = m_builtIn->createFoundOrganRow(organId, organName, personal, strict, detail, operatorType,
                                                  onOperator);
    // Kept as dynamic properties so that a test can read back with row->property() what the caller
    // passed. Rows are not entered in calls.
    row->setProperty("strict", strict);
    row->setProperty("personal", personal);
    return row;
}

void KXRecordingWindows::setFoundOrganRowState(QWidget *row, int operatorType)
{
    m_builtIn->setFoundOrganRowState(row, operatorType);
}

namespace KXContactsTestRig {

void start(QTemporaryDir &dir, KXJsonApiFake &fake)
{
    KXTestEnv::useAppDir(dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    // A failed QVERIFY2 returns from start() only: the API address and retry interval are then
    // left unset, while the calling test goes on.
    QVERIFY2(fake.start(), qPrintable(fake.errorString()));
    KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
}

void setLogin(const QString &modules, int isMain, const QString &position)
{
    LoginRespBody login;
    login.moduleVisible = modules;
    login.organEmployee.position = position;
    DataContext::setLoginResp(login);
    UserInfo me;
    me.id = 7;
    me.organID = 100;
    me.buID = QStringLiteral("100");
    me.isMain = isMain;
    DataContext::setMyself(me);
}

OrganGroups group(int id, const QString &name, const QString &code)
{
    OrganGroups g;
    g.id = id;
    g.groupName = name;
    g.groupCode = code;
    return g;
}

void storeGroups(const QList<OrganGroups> &groups)
{
    // The map orders groups by id, and a later duplicate replaces an earlier one: ids 5, 3, 5 are
    // stored as 3 and the second 5.
    QMap<int, OrganGroups> byId;
    for (const OrganGroups &g : groups)
        byId.insert(g.id, g);
    DataContext::setGroups(byId);
}

QString paged(const QJsonValue &result, int total)
{
    // The total goes in at the top level of the reply, beside the result. It is not checked
    // against the result, so a reply may list 2 entries and claim 45, as one page of a longer list
    // does.
    QJsonObject reply = QJsonDocument::fromJson(KXApiTestTools::reply(QStringLiteral("200"), result).toUtf8()).object();
    reply.insert(QStringLiteral("total"), total);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QString refused(const QString &message)
{
    QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("403")}, {QStringLiteral("retMsg"), message}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QJsonObject memberResult(const QList<int> &organIds, const QJsonArray &labels)
{
    QJsonArray organs;
    // Names are derived from the ids, so a test can predict them: 601 becomes "企业601".
    for (int id : organIds)
        organs.append(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("name"), QStringLiteral("企业%1").arg(id)},
                                  {QStringLiteral("type"), 1}});
    return {{QStringLiteral("organs"), organs}, {QStringLiteral("labels"), labels}};
}

QJsonObject label(int id, const QString &name, int type)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("labelName"), name}, {QStringLiteral("type"), type}};
}

QJsonObject offlineResult(const QList<int> &ids)
{
    QJsonArray cims;
    for (int id : ids)
        cims.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("organName"), QStringLiteral("线下%1").arg(id)},
                                {QStringLiteral("linkMan"), QStringLiteral("联系人%1").arg(id)}});
    return {{QStringLiteral("cims"), cims}};
}

QJsonObject groupsResult(const QList<OrganGroups> &groups)
{
    // Keeps the order and duplicates of the given list, unlike storeGroups().
    QJsonArray list;
    for (const OrganGroups &g : groups)
        list.append(QJsonObject{{QStringLiteral("id"), g.id},
                                {QStringLiteral("groupName"), g.groupName},
                                {QStringLiteral("groupCode"), g.groupCode}});
    return {{QStringLiteral("organGroups"), list}};
}

QList<QVariantMap> sentBodies(KXJsonApiFake &fake, const QString &path)
{
    QList<QVariantMap> bodies;
    // A body that is not a JSON object gives an empty map, so the list still has one entry per
    // request.
    for (const KXJsonApiFake::Request &request : fake.requests(path))
        bodies << QJsonDocument::fromJson(request.body.toUtf8()).object().toVariantMap();
    return bodies;
}

namespace KXContactsTestRigLocal {

// Counts the queued calls delivered on the window thread: a job's reply
// reaches its window as one.
class QueuedCallCounter : public QObject
{
public:
    int count = 0;

protected:
    // Installed on the application object, the filter sees events of objects in the main thread
    // only, so a plain int is enough. Returning false lets the calls through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

} // namespace KXContactsTestRigLocal

void settle()
{
    // A reply may start the next request (the groups start a group's load),
    // and that job may end before the pool is asked again: the pool being idle
    // says nothing of replies still queued. Settled is a round that delivered
    // no reply with no job running.
    QThreadPool *pool = QThreadPool::globalInstance();
    KXContactsTestRigLocal::QueuedCallCounter delivered;
    QCoreApplication::instance()->installEventFilter(&delivered);
    // Example: round 1 delivers the groups' reply, which starts a load; round 2 delivers that
    // load's reply; round 3 delivers nothing and ends the loop. After 20 rounds settle() returns
    // without failing the test.
    for (int round = 0; round < 20; ++round) {
        // Waiting for the pool delivers no queued calls to this thread; processEvents() below does
        // that. A timeout leaves the function here, and Qt drops the filter when delivered is
        // destroyed.
        QVERIFY(pool->waitForDone(30000));
        const int before = delivered.count;
        QCoreApplication::processEvents();
        // The thread count catches a job started by an event that is no queued call, such as a
        // timer.
        if (delivered.count == before && pool->activeThreadCount() == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&delivered);
}

} // namespace KXContactsTestRig
