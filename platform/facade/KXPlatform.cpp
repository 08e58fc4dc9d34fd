/*
 * Joins the hooks, persistence, codec, context service and IM account into one object and drives a
 * login through them. DoLogin() starts a pool task that signs in, loads the configuration,
 * launches an IM start on its own thread and then loads the business data, reporting each step
 * through the context service. IM starts carry a generation number, and a start whose number is no
 * longer current gives up. m_mutex guards the state these threads share with callers, and slow
 * work such as hooks, joins and service calls runs outside it. init() has to come before the first
 * login.
 */
#include "platform/facade/KXPlatform.h"

#include "platform/core/IBusiProcess.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/IKXCodec.h"
#include "platform/core/KXContextServiceImpl.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXStateArgs.h"
#include "platform/core/KXUser.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/services/KXConfiger.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <chrono>

// Being a friend, it can construct and destroy the KXPlatform whose constructor and destructor are
// private.
struct KXPlatformHolder
{
    KXPlatform platform;
};

namespace {

// Login models 0 (password) and 1 (SMS code) sign in to the IM server with the
// token the API handed out; the others with the record's own secret. The
// patterns are settings because they must match the IM server's
// authentication; %1 and %2 are filled as named below.
const char kTokenPatternKey[] = "ImTokenPasswordPattern"; // %1 upper-case base domain, %2 IM token
const char kTokenPatternDefault[] = "%2";
const char kRecordPatternKey[] = "ImPasswordPattern";     // %1 the login record's password
const char kRecordPatternDefault[] = "%1";

constexpr int kExitWaitForLoginMs = 5000;

// An empty stored value counts as unset, so a setting cannot select an empty pattern.
QString patternSetting(const char *key, const char *fallback)
{
    const QString value = KXConfiger::instance()->getValue(QLatin1String(key));
    return value.isEmpty() ? QLatin1String(fallback) : value;
}

// Fills %1 and %2 in one pass, so a value holding "%2" is never expanded.
QString fillPattern(const QString &pattern, const QStringList &values)
{
    QString result;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            // digitValue() is -1 for a non-digit, so "%x" gives index -2 and "%0" gives -1; both
            // are copied literally, as is a number beyond the values. With "%1-%2" and the values
            // "A" and "%1" the result is "A-%1".
            const int index = pattern.at(i + 1).digitValue() - 1;
            if (index >= 0 && index < values.size()) {
                result += values.at(index);
                ++i;
                continue;
            }
        }
        result += pattern.at(i);
    }
    return result;
}

} // namespace

KXPlatform *KXPlatform::instance()
{
    // Thread-safe first construction; destroyed with the other statics at exit.
    static KXPlatformHolder holder;
    return &holder.platform;
}

KXPlatform::KXPlatform()
{
    // Qt can queue a signal argument to another thread only if its type is registered.
    qRegisterMetaType<KXEventMessage>("KXEventMessage");
    qRegisterMetaType<KXStateArgs>("KXStateArgs");
    m_contextService = new KXContextServiceImpl;
    // Looked up at each call rather than stored, because a later login replaces the service.
    m_contextService->setImAccountSource([this] { return getImAccountService(); });
    m_contextService->setRoomDomainSource([] { return KXConfiger::instance()->getMucDomain(); });
    m_imFactory = [](IContextService *context, IKXCodec *codec) {
        return std::make_shared<KXImAccountServiceImpl>(context, codec);
    };
}

KXPlatform::~KXPlatform()
{
    // The start threads use the hooks, the codec and the context service, so they are joined
    // before those are deleted.
    stopImStarts();
    m_imService.reset();
    QElapsedTimer waited;
    waited.start();
    while (m_loginRunning.loadAcquire() && waited.elapsed() < kExitWaitForLoginMs)
        QThread::msleep(10);
    if (m_loginRunning.loadAcquire()) {
        // A login task still uses the hooks: leave them to the process's end
        // rather than free them under it.
        return;
    }
    // Deleted ahead of the three objects that init() handed to it.
    delete m_contextService;
    delete m_hooks;
    delete m_persistence;
    delete m_codec;
    qDeleteAll(m_loginInfos);
}

void KXPlatform::init(IBusiProcess *hooks, IDataPersitenceService *persistence, IKXCodec *codec)
{
    m_hooks = hooks;
    m_persistence = persistence;
    m_codec = codec;
    m_contextService->setServices(m_hooks, m_persistence, m_codec);
    if (!m_persistence)
        return;
    const QMap<QString, KXLoginInfo> stored = m_persistence->LoadLoginInfo(QList<QString>());
    for (const KXLoginInfo &info : stored) {
        // Assignment fills the new object's own parameter map; the ValueObject copy constructor
        // would share the map of the source.
        KXLoginInfo *copy = new KXLoginInfo;
        *copy = info;
        // The platform owns these copies until its destructor; getLoginfoList() hands out the same
        // pointers.
        m_loginInfos.append(copy);
    }
}

void KXPlatform::DoLogin(KXLoginInfo info)
{
    // Moves from 0 to 1 for a single caller. The flag stays set until the job posted at the end of
    // loginThread() has run.
    if (!m_loginRunning.testAndSetOrdered(0, 1))
        return;
    // Set before the record is handed on, so the context and the saved login carry the same time.
    info.setLoginTime(QDateTime::currentSecsSinceEpoch());
    m_contextService->OnSetLoginInfo(info);
    // The login task works on copies taken here: the context's own objects
    // stay on this thread.
    KXLoginInfo record;
    record = info;
    KXUser self;
    // The context's user has no lock and may be read on its own thread only; called from
    // elsewhere, the login starts with a user holding just the id.
    if (m_contextService->isOwnerThread())
        self = *m_contextService->GetMySelf();
    self.setID(info.getID());
    // The captured copies share their maps with record and self, which are not touched again here,
    // so the task alone works on them.
    QThreadPool::globalInstance()->start([this, record, self] { loginThread(record, self); });
}

void KXPlatform::loginThread(const KXLoginInfo &info, KXUser self)
{
    // Without hooks no event is sent, but the running flag is still released below.
    if (m_hooks) {
        QString error;
        if (!m_hooks->AppLogin(info, self, error)) {
            m_contextService->OnFinishedLogin(KXPlatformEvent::LoginFailed, error);
        } else {
            // Reached only after AppLogin succeeded, so a failed login is not remembered.
            if (m_persistence)
                m_persistence->SaveLoginInfo(info);
            // Queued ahead of event 1, so its receivers find the own user filled.
            m_contextService->OnSetMySelf(self);
            m_contextService->OnFinishedLogin(KXPlatformEvent::LoginSucceeded, QString());
            int settleMs = 0;
            {
                // Copied out so that the sleep does not hold the mutex.
                std::lock_guard<std::mutex> locker(m_mutex);
                settleMs = m_loginSettleMs;
            }
            QThread::msleep(settleMs);
            loadConfigData();
            ImLogin im;
            im.userId = self.getID();
            im.loginModel = info.getLoginModel();
            im.recordPassword = info.getPassword();
            // Read after AppLogin, which receives self; the value is stored under the key
            // "business_imToken".
            im.imToken = self.getExtendParam(QStringLiteral("imToken"), QStringLiteral("business")).toString();
            startImService(im);
            QString text;
            const bool loaded = m_hooks->LoadBusiData(text);
            KXEventMessage payload;
            if (!text.isEmpty())
                payload.setInfoString(text);
            m_contextService->Notify(loaded ? KXPlatformEvent::BusiDataLoaded : KXPlatformEvent::BusiDataFailed,
                                     payload);
        }
    }
    // The login's changes to the context are queued to the context's thread:
    // the login is over once that thread has taken them.
    m_contextService->post([this] { m_loginRunning.storeRelease(0); });
}

// Runs on the login task and again on an IM start thread at each retry, so receivers can get its
// event several times for one login.
void KXPlatform::loadConfigData()
{
    if (!m_hooks)
        return;
    QString text;
    const bool loaded = m_hooks->LoadConfigData(text);
    KXEventMessage payload;
    if (!text.isEmpty())
        payload.setInfoString(text);
    m_contextService->Notify(loaded ? KXPlatformEvent::ConfigLoaded : KXPlatformEvent::ConfigFailed, payload);
}

void KXPlatform::startImService(const ImLogin &login)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    for (auto it = m_imStartThreads.begin(); it != m_imStartThreads.end();) {
        // Only finished threads are deleted here, as destroying a running QThread aborts the
        // process; the others stay listed for stopImStarts() to join.
        if ((*it)->isFinished()) {
            delete *it;
            it = m_imStartThreads.erase(it);
        } else {
            ++it;
        }
    }
    // A newer login supersedes an IM start that still waits for the settings.
    const quint64 generation = ++m_imGeneration;
    m_imStartWake.notify_all();
    // login is captured by value because the caller's object is gone before the thread ends.
    QThread *thread = QThread::create([this, generation, login] { initIMService(generation, login); });
    thread->setObjectName(QStringLiteral("kx-im-start"));
    m_imStartThreads.append(thread);
    thread->start();
}

bool KXPlatform::waitForRetry(quint64 generation)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // The predicate covers spurious wake-ups and a generation that changed before the wait began.
    // If start 1 is waiting when a second login raises the generation to 2, it wakes at once and
    // gets false; after a full interval without change the result is true.
    m_imStartWake.wait_for(locker, std::chrono::milliseconds(m_imConfigRetryMs),
                           [&] { return generation != m_imGeneration; });
    return generation == m_imGeneration;
}

void KXPlatform::initIMService(quint64 generation, const ImLogin &login)
{
    while (!KXConfiger::instance()->isImConfigReady()) {
        if (!waitForRetry(generation))
            return;
        loadConfigData();
    }
    const QString password = buildImPassword(login.loginModel, KXConfiger::instance()->getBaseDomain(),
                                             login.imToken, login.recordPassword);

    std::shared_ptr<IImAccountService> previous;
    ImAccountFactory factory;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // The generation may have moved on since the last wait, and an outdated start must not
        // remove a newer start's service.
        if (generation != m_imGeneration)
            return;
        previous = std::move(m_imService);
        factory = m_imFactory;
    }
    // Released outside the lock, since m_mutex is not recursive and a destructor reaching
    // getImAccountService() would deadlock.
    previous.reset();
    if (!factory) {
        qCWarning(lcKxPlatform) << "no IM account service available";
        return;
    }
    std::shared_ptr<IImAccountService> service = factory(m_contextService, m_codec);
    if (!service)
        return;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Checked again because a login or uninit() may have come while the factory ran; the new
        // service is then dropped unpublished.
        if (generation != m_imGeneration)
            return;
        m_imService = service;
    }
    // Published first, so getImAccountService() already finds it during this call; the local
    // pointer keeps it alive if m_imService is replaced meanwhile.
    service->Initalize(login.userId, password);
}

QString KXPlatform::buildImPassword(unsigned loginModel, const QString &baseDomain,
                                   const QString &imToken, const QString &recordPassword)
{
    // With the pattern "%1:%2", domain "im.test" and token "t7", model 0 yields "IM.TEST:t7"; the
    // default pattern yields "t7".
    if (loginModel <= 1)
        return fillPattern(patternSetting(kTokenPatternKey, kTokenPatternDefault), {baseDomain.toUpper(), imToken});
    return fillPattern(patternSetting(kRecordPatternKey, kRecordPatternDefault), {recordPassword});
}

void KXPlatform::stopImStarts()
{
    QList<QThread *> threads;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Outdates every start at once, so a waiting one ends without sitting out its interval.
        ++m_imGeneration;
        m_imStartWake.notify_all();
        // Taken out of the member so the joins run unlocked: a start thread needs m_mutex to
        // notice that it is outdated, and joining under the lock would deadlock.
        threads.swap(m_imStartThreads);
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
}

void KXPlatform::Register(QObject *receiver, const char *slot)
{
    m_contextService->Regist(receiver, slot);
}

void KXPlatform::RegistPlatFormLog(QObject *receiver, const char *slot)
{
    if (m_logReceiverRegistered)
        return;
    m_logReceiverRegistered = true;
    m_contextService->RegistPlatFormLog(receiver, slot);
}

void KXPlatform::uninit()
{
    // Joined first, so none of these starts can publish a service after the current one is taken
    // below.
    stopImStarts();
    // Declared outside the locked block so that the service is released after the mutex.
    std::shared_ptr<IImAccountService> previous;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        previous = std::move(m_imService);
    }
}

QList<KXLoginInfo *> KXPlatform::getLoginfoList() const
{
    // Filled by init() alone; a later login does not appear here.
    return m_loginInfos;
}

IContextService *KXPlatform::getContextService() const
{
    return m_contextService;
}

std::shared_ptr<IImAccountService> KXPlatform::getImAccountService() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_imService;
}

IDataPersitenceService *KXPlatform::getDataPersistence() const
{
    return m_persistence;
}

IKXCodec *KXPlatform::getCodecImpl() const
{
    return m_codec;
}

IBusiProcess *KXPlatform::getBusiProcess() const
{
    return m_hooks;
}

bool KXPlatform::isLogining() const
{
    // Says nothing about the IM account, whose start may still be waiting when this turns false.
    return m_loginRunning.loadAcquire() != 0;
}

void KXPlatform::setImAccountServiceFactory(ImAccountFactory factory)
{
    // A start copies the factory under this lock, so a change reaches only starts that have not
    // got that far.
    std::lock_guard<std::mutex> locker(m_mutex);
    m_imFactory = std::move(factory);
}

void KXPlatform::setRoomLeaveCheck(std::function<bool(const QString &roomJid)> check)
{
    // Installed for the class rather than one service, so it need not be set again when a login
    // replaces the service.
    KXImAccountServiceImpl::setRoomLeaveCheck(std::move(check));
}

void KXPlatform::setWaits(int loginSettleMs, int imConfigRetryMs)
{
    // A wait already begun keeps its old length.
    std::lock_guard<std::mutex> locker(m_mutex);
    m_loginSettleMs = loginSettleMs;
    m_imConfigRetryMs = imConfigRetryMs;
}

void KXPlatform::NotifyPlatFormLog(const QString &line)
{
    m_contextService->NotifyLog(line);
}
