#include "platform/core/KXContextServiceImpl.h"

#include "platform/core/IBusiProcess.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/IKXCodec.h"
#include "platform/core/KXContext.h"
#include "platform/core/KXContextEvent.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/core/ListManager.h"
#include "support/kx_base/LoggerHelper.h"

namespace {

const QString kUnknownError = QStringLiteral("未知错误");
const QString kSessionUpdated = QStringLiteral("更新群组信息");
constexpr uint kNoEventKind = 1000;
constexpr uint kNoSaveKind = 3;

KXEventMessage eventPayload(const QString &id, const QString &info)
{
    KXEventMessage payload;
    payload.setID(id);
    payload.setInfoString(info);
    return payload;
}

// Position of the sub-user marker: ids like 1234a5 name the sub-user a5 of
// user 1234. An id that begins with "a" is never split.
int subUserMarker(const QString &id)
{
    const int i = id.indexOf(QLatin1Char('a'));
    return i >= 1 ? i : -1;
}

} // namespace

const QString KXContextServiceImpl::kNoticeSessionId = QStringLiteral("kx_sys_msg");

KXContextServiceImpl::KXContextServiceImpl()
    : m_event(new KXContextEvent)
    , m_context(new KXContext)
{
}

void KXContextServiceImpl::setServices(IBusiProcess *hooks, IDataPersitenceService *persistence, IKXCodec *codec)
{
    m_hooks = hooks;
    m_persistence = persistence;
    m_codec = codec;
}

void KXContextServiceImpl::setImAccountSource(ImAccountSource source)
{
    m_imAccount = std::move(source);
}

void KXContextServiceImpl::setRoomDomainSource(RoomDomainSource source)
{
    m_roomDomain = std::move(source);
}

KXContextServiceImpl::~KXContextServiceImpl()
{
    delete m_event;
    delete m_context;
}

bool KXContextServiceImpl::Regist(QObject *receiver, const char *slot)
{
    return m_event->Regist(receiver, slot);
}

bool KXContextServiceImpl::RegistPlatFormLog(QObject *receiver, const char *slot)
{
    return m_event->RegistPlatFormLog(receiver, slot);
}

void KXContextServiceImpl::Notify(uint type, KXEventMessage message)
{
    KXEventMessage copy;
    copy = message;
    raise(type, copy);
}

void KXContextServiceImpl::raise(uint type, const KXEventMessage &payload)
{
    qCDebug(lcKxEvent).noquote() << "type:" << type << " id:" << payload.getID()
                                 << " info:" << payload.getInfoString();
    m_event->raise(type, payload);
}

void KXContextServiceImpl::NotifyLog(const QString &line)
{
    m_event->printLog(line);
}

void KXContextServiceImpl::DefineList(QString name, ListManager *list)
{
    if (list)
        list->setContextService(this);
    m_context->defineList(name, list);
}

void KXContextServiceImpl::OnDataUpdate(QString listName, QString id, bool added)
{
    Notify(added ? KXPlatformEvent::UserAdded : KXPlatformEvent::UserRemoved, eventPayload(id, listName));
}

void KXContextServiceImpl::OnFinishedLogin(uint type, QString text)
{
    const KXEventMessage payload = eventPayload(QString(), text.isEmpty() ? kUnknownError : text);
    if (type == KXPlatformEvent::LoginSucceeded) {
        LoggerHelper::setLogFileSuffix(GetMySelf()->getUserName());
        if (IBusiProcess *busi = m_hooks)
            busi->OnLogin();
        QMap<QString, KXSession> sessions;
        if (IDataPersitenceService *store = m_persistence)
            sessions = store->LoadSession();
        if (IBusiProcess *busi = m_hooks)
            busi->OnBatchSession(sessions);
        OnBatchSession(sessions);
        OnBatchNotifyMessage();
    }
    Notify(type, payload);
}

KXUser *KXContextServiceImpl::GetMySelf()
{
    return m_context->getMySelf();
}

void KXContextServiceImpl::OnSetLoginInfo(const KXLoginInfo &info)
{
    m_context->setLoginInfo(info);
}

KXLoginInfo *KXContextServiceImpl::GetLoginInfo()
{
    return m_context->getLoginInfo();
}

KXUser *KXContextServiceImpl::subUserOf(KXUser *user, const QString &part)
{
    QMutexLocker locker(&m_subUserLock);
    return user->addSub(part);
}

KXUser *KXContextServiceImpl::OnAddUser(const KXUser &user)
{
    const QString id = user.getID();
    if (KXUser *known = GetUser(id)) {
        OnUpdateUser(user);
        return known;
    }
    KXUser *result = nullptr;
    const int marker = subUserMarker(id);
    if (marker < 0) {
        result = m_context->addUser(user);
    } else {
        KXUser main;
        main = user;
        main.setID(id.left(marker));
        result = subUserOf(m_context->addUser(main), id.mid(marker));
    }
    Notify(KXPlatformEvent::UserAdded, eventPayload(id, QStringLiteral("添加新用户,ID:%1").arg(id)));
    return result;
}

void KXContextServiceImpl::OnUpdateUser(const KXUser &user)
{
    m_context->updateUser(user);
    Notify(KXPlatformEvent::UserUpdated, eventPayload(user.getID(), QStringLiteral("更新用户,ID:%1").arg(user.getID())));
}

void KXContextServiceImpl::OnBatchUser(QList<KXUser> users)
{
    m_context->batchUser(users);
    Notify(KXPlatformEvent::UsersBatchLoaded, eventPayload(QString(), QStringLiteral("从IM获取所有的用户列表")));
}

void KXContextServiceImpl::OnDelUser(KXUser *user)
{
    if (!user)
        return;
    user->setFriend(false);
    Notify(KXPlatformEvent::UserRemoved, eventPayload(user->getID(), QStringLiteral("移除好友,ID:%1").arg(user->getID())));
}

KXUser *KXContextServiceImpl::GetUser(const QString &id)
{
    KXUser *self = m_context->getMySelf();
    if (self->getID() == id)
        return self;
    const int marker = subUserMarker(id);
    KXUser *found = m_context->getUser(marker < 0 ? id : id.left(marker));
    if (found && marker >= 0)
        return subUserOf(found, id.mid(marker));
    return found;
}

const QList<KXUser *> &KXContextServiceImpl::getUsers() const
{
    return m_context->getUsers();
}

void KXContextServiceImpl::OnAddOrg(const KXOrganize &org)
{
    m_context->addOrg(org);
}

void KXContextServiceImpl::OnAddFreshOrg(KXOrganize &&org)
{
    m_context->addFreshOrg(std::move(org));
}

void KXContextServiceImpl::OnBatchOrg(QMap<QString, KXOrganize> orgs)
{
    m_context->batchOrg(orgs);
}

void KXContextServiceImpl::OnDeleteOrg(KXOrganize *org)
{
    m_context->deleteOrg(org);
}

KXOrganize *KXContextServiceImpl::GetOrg(const QString &id)
{
    return m_context->getOrg(id);
}

KXSession *KXContextServiceImpl::OnAddSession(const KXSession &session)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << session.getID();
    if (session.getID().isEmpty()) {
        qCWarning(lcKxPlatform).noquote() << Q_FUNC_INFO << ": no session id";
        return nullptr;
    }
    KXSession *stored = nullptr;
    {
        QMutexLocker locker(&m_sessionLock);
        stored = m_context->getSession(session.getID());
        if (!stored) {
            stored = m_context->addSession(session);
            if (IBusiProcess *busi = m_hooks)
                busi->OnAddSession(stored);
            if (IDataPersitenceService *store = m_persistence)
                store->SaveSession(session);
            Notify(KXPlatformEvent::SessionAdded, eventPayload(session.getID(), QStringLiteral("新的聊天过来了")));
        }
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << session.getID();
    return stored;
}

void KXContextServiceImpl::OnBatchSession(QMap<QString, KXSession> sessions)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << sessions.size();
    {
        QMutexLocker locker(&m_sessionLock);
        m_context->batchSession(sessions);
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << sessions.size();
}

void KXContextServiceImpl::OnUpdateSession(const KXSession &session, uint kind)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << session.getID();
    KXSession *stored = nullptr;
    uint event = kind;
    {
        // The members change under the same lock as every other session
        // change, so a concurrent reader of the lists never sees them half
        // rewritten by another writer.
        QMutexLocker locker(&m_sessionLock);
        stored = m_context->getSession(session.getID());
        if (!stored)
            stored = m_context->addSession(session);
        switch (kind) {
        case 0:
            stored->setName(session.getName());
            event = KXPlatformEvent::SessionNameChanged;
            break;
        case 1:
            stored->clearUsers();
            for (const QString &member : session.members())
                stored->addUser(member);
            for (const QString &admin : session.admins())
                stored->addAdmin(admin);
            stored->setOwner(session.getOwner());
            event = KXPlatformEvent::SessionMembersChanged;
            break;
        case 2:
            event = KXPlatformEvent::SessionDataChanged;
            break;
        default:
            break;
        }
    }
    if (kind != kNoEventKind)
        Notify(event, eventPayload(stored->getID(), kSessionUpdated));
    if (kind != kNoSaveKind) {
        if (IDataPersitenceService *store = m_persistence)
            store->SaveSession(*stored);
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << session.getID();
}

void KXContextServiceImpl::OnDeleteSession(KXSession *session)
{
    if (!session)
        return;
    QMutexLocker locker(&m_sessionLock);
    m_context->deleteSession(session);
    if (session->getType() == 1) {
        if (const auto im = m_imAccount ? m_imAccount() : nullptr)
            im->QuitRoom(session->getID());
    }
    if (IDataPersitenceService *store = m_persistence)
        store->DeleteSession(*session);
    Notify(KXPlatformEvent::SessionDeleted, eventPayload(session->getID(), QStringLiteral("移除会话")));
}

KXSession *KXContextServiceImpl::GetSession(const QString &id)
{
    return m_context->getSession(id);
}

KXUnion *KXContextServiceImpl::OnAddUnion(const KXUnion &u)
{
    return m_context->addUnion(u);
}

void KXContextServiceImpl::OnBatchUnion(QMap<QString, KXUnion> unions)
{
    m_context->batchUnion(unions);
}

void KXContextServiceImpl::OnUpdateUnion(const KXUnion &u)
{
    Notify(KXPlatformEvent::UnionUpdated, eventPayload(u.getID(), QStringLiteral("更新联盟信息")));
}

void KXContextServiceImpl::OnDeleteUnion(KXUnion *u)
{
    m_context->deleteUnion(u);
}

KXUnion *KXContextServiceImpl::GetUnion(const QString &id)
{
    return m_context->getUnion(id);
}

void KXContextServiceImpl::OnAddMessage(const KXMessage &message, bool notify)
{
    addMessage(message, nullptr, notify);
}

void KXContextServiceImpl::OnAddFreshMessage(KXMessage &&message, bool notify)
{
    addMessage(message, &message, notify);
}

void KXContextServiceImpl::addMessage(const KXMessage &message, KXMessage *fresh, bool notify)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << message.getID();
    QMutexLocker locker(&m_messageLock);
    if (message.getSessionId().isEmpty()) {
        qCWarning(lcNoSessionId) << message.toMap().keys();
        return;
    }
    if (fresh) {
        fileMessage(*fresh, notify);
        return;
    }
    KXMessage copy;
    copy = message;
    fileMessage(copy, notify);
}

void KXContextServiceImpl::fileMessage(KXMessage &copy, bool notify)
{
    const QString given = copy.getSessionId();
    if (IBusiProcess *busi = m_hooks) {
        if (!busi->PreProcessMessage(&copy))
            return;
    }
    // Every IM session, one-to-one chats included, lives under the room-address
    // form of its id. The stored copy carries that key too: the session finds
    // its messages by it, in memory and in storage.
    const QString key = KXUtils::getRoomJid(given, m_roomDomain ? m_roomDomain() : QString());
    copy.setSessionId(key);

    KXSession *session = GetSession(key);
    if (!session) {
        KXSession fresh;
        fresh.setID(key);
        fresh.addMessage(copy);
        fresh.setType(copy.getSubType() == 1 ? KXSessionType(0) : KXSessionType(1));
        session = OnAddSession(fresh);
        fresh.clearMessages();
        if (session)
            session->clearMessages();
    }
    if (!session)
        return;
    if (!session->isLocalMsgLoad())
        LoadSessionMessages(key, false);

    if (!session->getMessage(copy.getID())) {
        // The session keeps the message for the rest of the run: without the
        // room a fresh message is made with, thousands of them take fewer
        // pages of memory.
        copy.squeeze();
        m_context->addMessge(copy);
        KXMessage *stored = session->getMessage(copy.getID());
        if (!stored)
            return;
        if (IBusiProcess *busi = m_hooks)
            busi->OnAddMessage(stored);
        if (copy.getSenderId() != GetMySelf()->getID() && stored->getIsShow())
            session->setInc(session->getInc() + 1);
        if (notify) {
            raise(KXPlatformEvent::MessageAdded, eventPayload(key, copy.getID()));
            // The body is the user's conversation: only its size is logged.
            qCDebug(lcKxPlatform).noquote()
                << QStringLiteral("add-%1-%2,%3(%4:%5)")
                       .arg(given, key,
                            QStringLiteral("<%1 chars>").arg(copy.getBody().size()),
                            QStringLiteral("KXContextServiceImpl::OnAddMessage"))
                       .arg(__LINE__);
        }
        if (IDataPersitenceService *store = m_persistence) {
            store->SaveMessage(copy);
            store->SaveSession(*session);
        }
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << copy.getID();
}

void KXContextServiceImpl::OnBatchAddMessage(const QList<KXMessage> &messages)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << messages.size();
    QMutexLocker locker(&m_messageLock);
    for (const KXMessage &message : messages)
        m_context->addMessge(message);
}

KXMessage *KXContextServiceImpl::GetKXMessage(const QString &sessionId, const QString &messageId)
{
    return m_context->getMessage(sessionId, messageId);
}

QList<KXMessage *> KXContextServiceImpl::LoadKXMessages(const QString &sessionId)
{
    return LoadSessionMessages(sessionId, true);
}

QList<KXMessage *> KXContextServiceImpl::LoadSessionMessages(const QString &sessionId, bool lock)
{
    KXSession *session = GetSession(sessionId);
    if (!session || session->isLocalMsgLoad())
        return {};
    if (lock)
        m_messageLock.lock();
    if (!session->isLocalMsgLoad()) {
        if (IDataPersitenceService *store = m_persistence) {
            // Filed under the session asked for, whatever id form an older
            // stored row carries.
            m_context->batchMessage(sessionId, store->LoadMessage(sessionId, kFirstLoadSize));
        }
        session->setLocalMsgLoad(true);
    }
    if (lock)
        m_messageLock.unlock();
    return session->getMsgList();
}

void KXContextServiceImpl::OnUpdateMessage(const KXMessage &message)
{
    if (message.getID().isEmpty()) {
        qCCritical(lcKxPlatform).noquote() << Q_FUNC_INFO << " invalid message(no id): "
                                           << message.getSessionId();
        return;
    }
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << message.getID();
    KXSession *session = GetSession(message.getSessionId());
    if (!session) {
        OnAddMessage(message, true);
    } else {
        m_messageLock.lock();
        if (!session->isLocalMsgLoad())
            LoadSessionMessages(message.getSessionId(), false);
        KXMessage *stored = m_context->getMessage(message.getSessionId(), message.getID());
        if (stored) {
            stored->setSendStatus(message.getSendStatus());
            stored->setTime(message.getTime());
            stored->setRoommates(message.roommates());
            KXMessage *last = session->getLastMessage();
            if (!last || stored->getTime() > last->getTime())
                session->setLastMessage(stored);
            Notify(KXPlatformEvent::MessageUpdated, eventPayload(session->getID(), message.getID()));
            if (IDataPersitenceService *store = m_persistence)
                store->SaveMessage(*stored);
            m_messageLock.unlock();
        } else {
            qCWarning(lcKxPlatform).noquote() << Q_FUNC_INFO << ": no message with id " << message.getID();
            m_messageLock.unlock();
            OnAddMessage(message, true);
        }
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << message.getID();
}

void KXContextServiceImpl::OnAddNotifyMessage(const KXMessage &message)
{
    KXMessage copy;
    copy = message;
    copy.setSessionId(kNoticeSessionId);
    if (IBusiProcess *busi = m_hooks) {
        if (!busi->PreProcessNotifyMessage(&copy))
            return;
    }
    if (m_context->getNotifyMessage(copy.getID()))
        return;
    m_context->addNotifyMessage(copy);
    if (!m_context->getNotifyMessage(copy.getID()))
        return; // a notice without an id is not stored
    // Stored before it is announced: a receiver that files the notice
    // elsewhere saves it again, and that later save must be the one kept.
    if (IDataPersitenceService *store = m_persistence)
        store->SaveMessage(copy);
    KXEventMessage payload = eventPayload(copy.getID(), copy.getBody());
    payload.setOptionEnum(0);
    Notify(KXPlatformEvent::NoticeAdded, payload);
}

void KXContextServiceImpl::OnUpdateNotifyMessage(const KXMessage &message)
{
    KXMessage *stored = m_context->getNotifyMessage(message.getID());
    if (!stored)
        return;
    stored->copy(message);
    KXEventMessage payload = eventPayload(stored->getID(), message.getBody());
    payload.setOptionEnum(0);
    Notify(KXPlatformEvent::NoticeUpdated, payload);
    if (IDataPersitenceService *store = m_persistence)
        store->SaveMessage(*stored);
}

void KXContextServiceImpl::OnBatchNotifyMessage()
{
    if (IDataPersitenceService *store = m_persistence)
        m_context->batchNotifyMessage(store->LoadMessage(kNoticeSessionId, 0));
}

KXMessage *KXContextServiceImpl::GetNotifyMessage(const QString &id)
{
    return m_context->getNotifyMessage(id);
}

QHash<QString, KXMessage *> KXContextServiceImpl::GetAllNotifyMessage()
{
    return m_context->getAllNotifyMessage();
}

void KXContextServiceImpl::OnDelNotifyMessage(KXMessage *message)
{
    if (message)
        m_context->delNotifyMessage(message->getID());
}

void KXContextServiceImpl::OnDelNotifyMessage(const QString &id)
{
    m_context->delNotifyMessage(id);
}

void KXContextServiceImpl::OnPubSub(QHash<QString, QVariant> fields)
{
    KXMessage message;
    if (m_codec)
        m_codec->decodeEvent(&message, fields);
    if (!message.getID().isEmpty())
        OnAddNotifyMessage(message);
}

void KXContextServiceImpl::OnRosterPresence(bool online, const QString &userId, const QString &resource)
{
    KXUser *user = GetUser(userId);
    if (!user)
        return;
    const bool before = user->getStatus();
    if (resource == QLatin1String("tavo"))
        user->setPCStatus(online);
    else if (resource == QLatin1String("mobile"))
        user->setPhoneStatus(online);
    const bool now = user->getPCStatus() || user->getPhoneStatus();
    if (now == before)
        return;
    user->setStatus(now);
    Notify(KXPlatformEvent::UserPresenceChanged,
           eventPayload(userId, QStringLiteral("上线还是下线了呢[%2]-[%1]").arg(now ? 1 : 0).arg(userId)));
}

QList<void *> KXContextServiceImpl::GetSpecificList(QString name)
{
    return m_context->getSpecificList(name);
}

bool KXContextServiceImpl::FilterSpecificList(const QString &name, QHash<QString, QVariant> filter)
{
    return m_context->filterSpecificList(name, filter);
}

QList<void *> KXContextServiceImpl::GetSpecificFilterList(QString name)
{
    return m_context->getSpecificFilterList(name);
}
