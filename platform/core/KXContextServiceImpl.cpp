/*
 * Applies changes to users, organisations, sessions, unions, messages and notices on one owning
 * thread, and brings in the business hooks, the store and the event receivers around them. A
 * changing call from another thread queues itself again with its arguments and returns at once,
 * with null where it would give a pointer. Pointer look-ups are refused there, and MySelfCopy
 * serves other threads from a guarded copy instead. An incoming message runs through addMessage to
 * fileMessage, which asks the hook, finds or makes the session, loads its stored messages, then
 * files, counts, announces and saves. Operation objects share a depth count, and events raised
 * inside them wait in m_heldEvents until the outermost one ends.
 */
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

#include <QThread>
#include <QTimer>

namespace {

const QString kUnknownError = QStringLiteral("未知错误");
const QString kSessionUpdated = QStringLiteral("更新群组信息");

KXEventMessage eventPayload(const QString &id, const QString &info)
{
    KXEventMessage payload;
    payload.setID(id);
    payload.setInfoString(info);
    return payload;
}

// An independent copy of a value object: the copy constructor would share the
// caller's parameters, which the caller's thread may go on changing.
template <typename T>
T detached(const T &value)
{
    // Built empty and then assigned, in two steps on purpose: folded into one initialisation, this
    // would call the copy constructor and share the parameters after all.
    T copy;
    copy = value;
    return copy;
}

// Sessions cross threads through copyWithoutMessages, not by assignment, so a queued OnAddSession
// or OnUpdateSession must not count on messages held by the caller's session.
template <>
KXSession detached(const KXSession &session)
{
    KXSession copy;
    copy.copyWithoutMessages(session);
    return copy;
}

// Copying the QList itself is not enough: its elements would be shared or copy-constructed, and so
// still tied to the caller's parameters. Each element goes through detached, which picks the
// session version where T is KXSession.
template <typename T>
QList<T> detached(const QList<T> &values)
{
    QList<T> copies;
    copies.reserve(values.size());
    for (const T &value : values)
        copies.append(detached(value));
    return copies;
}

template <typename T>
QMap<QString, T> detached(const QMap<QString, T> &values)
{
    QMap<QString, T> copies;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        copies.insert(it.key(), detached(it.value()));
    return copies;
}

// Position of the sub-user marker: ids like 1234a5 name the sub-user a5 of
// user 1234. An id that begins with "a" is never split.
int subUserMarker(const QString &id)
{
    // For "1234a5" the index is 4, so left(4) gives "1234" and mid(4) gives "a5", with the marker
    // letter kept in the sub-user part. For "a5" the index is 0 and for "1234" it is -1; both
    // return -1, meaning the id is used whole.
    const int i = id.indexOf(QLatin1Char('a'));
    return i >= 1 ? i : -1;
}

} // namespace

// Stands in for the session id of notices: OnAddNotifyMessage writes it into each notice before
// saving, and OnBatchNotifyMessage loads them back under the same id. Changing it would cut off
// notices stored earlier.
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
    // Deleting the event carrier also cancels a self refresh still waiting in scheduleSelfRefresh,
    // because the timer uses it as its context object. The services given to setServices are not
    // owned and stay untouched.
    delete m_event;
    delete m_context;
}

bool KXContextServiceImpl::isOwnerThread() const
{
    // The owning thread is the one m_event has its Qt thread affinity with, so the context has to
    // be created on, or its carrier moved to, the thread meant to own it.
    return QThread::currentThread() == m_event->thread();
}

// On the owning thread the work runs at once, before post returns; elsewhere it is queued. The
// changing methods rely on this to call themselves again: the second entry finds itself on the
// owning thread and passes the thread check.
void KXContextServiceImpl::post(std::function<void()> work)
{
    if (isOwnerThread()) {
        work();
        return;
    }
    m_event->post(std::move(work));
}

bool KXContextServiceImpl::readsHere(const char *operation) const
{
    if (isOwnerThread())
        return true;
    // A pointer handed to another thread would be read there while this
    // thread changes the object: such a caller gets nothing, every time, and
    // works on copies instead.
    qCWarning(lcKxPlatform).noquote() << operation << "refused off the window thread";
    Q_ASSERT_X(false, operation, "a context look-up belongs to the window thread");
    return false;
}

// Counts nested operations. OnUpdateMessage, for example, opens depth 1 and may reach addMessage,
// which opens depth 2; when addMessage returns the depth falls to 1 and nothing is emitted until
// OnUpdateMessage ends too.
KXContextServiceImpl::Operation::Operation(KXContextServiceImpl *service)
    : m_service(service)
{
    ++m_service->m_depth;
}

KXContextServiceImpl::Operation::~Operation()
{
    // Being in the destructor, the release happens on early returns as well. The depth is already
    // 0 when receivers run, so an event they raise outside a new operation goes out directly.
    if (--m_service->m_depth == 0)
        m_service->releaseEvents();
}

void KXContextServiceImpl::releaseEvents()
{
    // Taken whole first: a receiver may start another operation, whose events
    // are released when it returns, before the rest of these, as a signal
    // emitted from a slot would be. Nothing is held while receivers run, so
    // one that opens a modal loop does not keep later events back.
    std::vector<std::pair<uint, KXEventMessage>> held;
    // The swap leaves m_heldEvents empty, so an operation started by a receiver releases just its
    // own events, and its additions cannot disturb the loop over the local vector.
    held.swap(m_heldEvents);
    for (const auto &event : held)
        m_event->raise(event.first, event.second);
}

bool KXContextServiceImpl::Regist(QObject *receiver, const char *slot)
{
    return m_event->Regist(receiver, slot);
}

bool KXContextServiceImpl::RegistPlatFormLog(QObject *receiver, const char *slot)
{
    return m_event->RegistPlatFormLog(receiver, slot);
}

// The caller may keep its payload and change it later, so receivers get an assigned copy that does
// not share its parameters. Code that has just built a payload itself can call raise directly.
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
    // The thread test comes first because m_depth and m_heldEvents have no lock and belong to the
    // owning thread. An event raised on another thread is passed straight to the carrier, whatever
    // operation is open.
    if (isOwnerThread() && m_depth > 0) {
        m_heldEvents.emplace_back(type, payload);
        return;
    }
    m_event->raise(type, payload);
}

void KXContextServiceImpl::NotifyLog(const QString &line)
{
    m_event->printLog(line);
}

// The list is queued as a bare pointer, so a caller on another thread must keep it alive until the
// queued call has run. A null list skips setContextService but is still handed to defineList.
void KXContextServiceImpl::DefineList(QString name, ListManager *list)
{
    if (!isOwnerThread()) {
        post([this, name, list] { DefineList(name, list); });
        return;
    }
    if (list)
        list->setContextService(this);
    m_context->defineList(name, list);
}

void KXContextServiceImpl::OnDataUpdate(QString listName, QString id, bool added)
{
    // The changed entry travels as the event's id and the list name as its info text, so receivers
    // have to read both to know which list changed.
    Notify(added ? KXPlatformEvent::UserAdded : KXPlatformEvent::UserRemoved, eventPayload(id, listName));
}

void KXContextServiceImpl::OnFinishedLogin(uint type, QString text)
{
    if (!isOwnerThread()) {
        post([this, type, text] { OnFinishedLogin(type, text); });
        return;
    }
    // Holds the login event, and those the hook raises on this thread, until the sessions and
    // notices are in memory. A receiver of LoginSucceeded can therefore look them up straight
    // away.
    const Operation operation(this);
    const KXEventMessage payload = eventPayload(QString(), text.isEmpty() ? kUnknownError : text);
    if (type == KXPlatformEvent::LoginSucceeded) {
        // The log file is named before any hook runs. The own user's name is read here, so it must
        // be in place before a successful login is reported.
        LoggerHelper::setLogFileSuffix(GetMySelf()->getUserName());
        if (IBusiProcess *busi = m_hooks)
            busi->OnLogin();
        // Stays empty when there is no store; the hook and the context are then both given an
        // empty map.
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
    if (!readsHere("GetMySelf"))
        return nullptr;
    // The caller receives a pointer it may write through without telling the context, so each call
    // arranges a later refresh of the copy that other threads read. Code here that merely reads
    // the own user can go to m_context and avoid this.
    scheduleSelfRefresh();
    return m_context->getMySelf();
}

// The owning thread gets the live state, other threads the last refreshed copy, which can lag
// behind by a turn of the event loop. The result is detached even from m_selfCopy, so the caller
// shares no parameters with it once the lock is released.
KXUser KXContextServiceImpl::MySelfCopy()
{
    if (isOwnerThread()) {
        const KXUser *self = m_context->getMySelf();
        return self ? detached(*self) : KXUser();
    }
    std::lock_guard<std::mutex> guard(m_selfCopyMutex);
    return detached(m_selfCopy);
}

void KXContextServiceImpl::refreshSelfCopy()
{
    const KXUser *self = m_context->getMySelf();
    // Copied before the lock is taken, so other threads wait for no more than the assignment.
    KXUser copy = self ? detached(*self) : KXUser();
    std::lock_guard<std::mutex> guard(m_selfCopyMutex);
    m_selfCopy = std::move(copy);
}

void KXContextServiceImpl::scheduleSelfRefresh()
{
    // Many calls within one turn of the loop lead to a single refresh.
    if (m_selfRefreshQueued)
        return;
    m_selfRefreshQueued = true;
    QTimer::singleShot(0, m_event, [this] {
        // Cleared first, so that a later change can queue another refresh. refreshSelfCopy reads
        // m_context directly; going through GetMySelf would queue a new refresh from each one and
        // never stop.
        m_selfRefreshQueued = false;
        refreshSelfCopy();
    });
}

void KXContextServiceImpl::OnSetLoginInfo(const KXLoginInfo &info)
{
    if (!isOwnerThread()) {
        // The parameter refers to the caller's object, which may change or be gone when the queued
        // call runs, so the queue holds its own detached copy.
        post([this, info = detached(info)] { OnSetLoginInfo(info); });
        return;
    }
    m_context->setLoginInfo(info);
}

void KXContextServiceImpl::OnSetMySelf(const KXUser &self)
{
    if (!isOwnerThread()) {
        post([this, self = detached(self)] { OnSetMySelf(self); });
        return;
    }
    m_context->setMySelf(self);
    // Refreshed at once and not through the timer: as soon as this returns, MySelfCopy on another
    // thread gives the new user.
    refreshSelfCopy();
}

KXLoginInfo *KXContextServiceImpl::GetLoginInfo()
{
    if (!readsHere("GetLoginInfo"))
        return nullptr;
    return m_context->getLoginInfo();
}

// Returns the context's own object on the owning thread and null elsewhere, where the user is
// added later. A known user is updated, which raises UserUpdated in place of UserAdded.
KXUser *KXContextServiceImpl::OnAddUser(const KXUser &user)
{
    if (!isOwnerThread()) {
        post([this, user = detached(user)] { OnAddUser(user); });
        return nullptr;
    }
    const Operation operation(this);
    const QString id = user.getID();
    // GetUser makes a missing sub-user when the main user is known. With 1234 present, adding
    // "1234a5" therefore ends here, and the splitting below is reached when 1234 itself is
    // unknown.
    if (KXUser *known = GetUser(id)) {
        OnUpdateUser(user);
        return known;
    }
    KXUser *result = nullptr;
    const int marker = subUserMarker(id);
    if (marker < 0) {
        result = m_context->addUser(user);
    } else {
        // For "1234a5" the main user is stored with the given data under id "1234", then a5 is
        // added to it and returned. The assignment keeps setID from reaching the caller's user
        // through shared parameters.
        KXUser main;
        main = user;
        main.setID(id.left(marker));
        result = m_context->addUser(main)->addSub(id.mid(marker));
    }
    Notify(KXPlatformEvent::UserAdded, eventPayload(id, QStringLiteral("添加新用户,ID:%1").arg(id)));
    return result;
}

void KXContextServiceImpl::OnUpdateUser(const KXUser &user)
{
    if (!isOwnerThread()) {
        post([this, user = detached(user)] { OnUpdateUser(user); });
        return;
    }
    m_context->updateUser(user);
    // The updated user may be the own user, so the copy for other threads is renewed as well.
    scheduleSelfRefresh();
    Notify(KXPlatformEvent::UserUpdated, eventPayload(user.getID(), QStringLiteral("更新用户,ID:%1").arg(user.getID())));
}

void KXContextServiceImpl::OnBatchUser(QList<KXUser> users)
{
    if (!isOwnerThread()) {
        post([this, copies = detached(users)] { OnBatchUser(copies); });
        return;
    }
    m_context->batchUser(users);
    scheduleSelfRefresh();
    Notify(KXPlatformEvent::UsersBatchLoaded, eventPayload(QString(), QStringLiteral("从IM获取所有的用户列表")));
}

// Clears the friend flag and announces it; the user object stays in the context and can still be
// looked up. From another thread the bare pointer is queued, so the user must live until the call
// runs.
void KXContextServiceImpl::OnDelUser(KXUser *user)
{
    if (!user)
        return;
    if (!isOwnerThread()) {
        post([this, user] { OnDelUser(user); });
        return;
    }
    user->setFriend(false);
    Notify(KXPlatformEvent::UserRemoved, eventPayload(user->getID(), QStringLiteral("移除好友,ID:%1").arg(user->getID())));
}

KXUser *KXContextServiceImpl::GetUser(const QString &id)
{
    // A sub-user asked for is made here: the look-up changes the user.
    if (!readsHere("GetUser"))
        return nullptr;
    KXUser *self = m_context->getMySelf();
    // The whole id is compared before it is split, so an own id that contains the marker still
    // finds the own user and not a sub-user of its first part.
    if (self->getID() == id)
        return self;
    const int marker = subUserMarker(id);
    KXUser *found = m_context->getUser(marker < 0 ? id : id.left(marker));
    if (found && marker >= 0)
        return found->addSub(id.mid(marker));
    return found;
}

const QList<KXUser *> &KXContextServiceImpl::getUsers() const
{
    // The method returns a reference, so the empty answer must outlive the call.
    static const QList<KXUser *> none;
    if (!readsHere("getUsers"))
        return none;
    return m_context->getUsers();
}

void KXContextServiceImpl::OnAddOrg(const KXOrganize &org)
{
    if (!isOwnerThread()) {
        post([this, org = detached(org)] { OnAddOrg(org); });
        return;
    }
    m_context->addOrg(org);
}

void KXContextServiceImpl::OnAddFreshOrg(KXOrganize &&org)
{
    if (!isOwnerThread()) {
        // Handed over: nobody else holds its parameters.
        post([this, org = std::move(org)]() mutable { OnAddFreshOrg(std::move(org)); });
        return;
    }
    m_context->addFreshOrg(std::move(org));
}

void KXContextServiceImpl::OnBatchOrg(QMap<QString, KXOrganize> orgs)
{
    if (!isOwnerThread()) {
        // Taking the map by value does not separate it from the caller, since copying the map
        // shares its contents; the detached copy does.
        post([this, copies = detached(orgs)] { OnBatchOrg(copies); });
        return;
    }
    m_context->batchOrg(orgs);
}

void KXContextServiceImpl::OnDeleteOrg(KXOrganize *org)
{
    if (!isOwnerThread()) {
        post([this, org] { OnDeleteOrg(org); });
        return;
    }
    m_context->deleteOrg(org);
}

KXOrganize *KXContextServiceImpl::GetOrg(const QString &id)
{
    if (!readsHere("GetOrg"))
        return nullptr;
    return m_context->getOrg(id);
}

// An existing session is returned as it is, with no hook, save or event. To change one, use
// OnUpdateSession. Null means an empty id, a call from another thread, or a new session that the
// hook removed again.
KXSession *KXContextServiceImpl::OnAddSession(const KXSession &session)
{
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << session.getID();
    if (session.getID().isEmpty()) {
        qCWarning(lcKxPlatform).noquote() << Q_FUNC_INFO << ": no session id";
        return nullptr;
    }
    if (!isOwnerThread()) {
        post([this, session = detached(session)] { OnAddSession(session); });
        return nullptr;
    }
    const Operation operation(this);
    KXSession *stored = m_context->getSession(session.getID());
    if (!stored) {
        stored = m_context->addSession(session);
        // Taken before the hook runs, because stored may no longer be valid afterwards and the
        // session has to be looked up again by id.
        const QString id = stored->getID();
        if (IBusiProcess *busi = m_hooks)
            busi->OnAddSession(stored);
        // The hook may have let the session go again.
        stored = m_context->getSession(id);
        if (IDataPersitenceService *store = m_persistence)
            store->SaveSession(stored ? *stored : session);
        // When fileMessage adds the session, its outer operation holds this event until the first
        // message is filed, and receivers get it ahead of that message's MessageAdded.
        Notify(KXPlatformEvent::SessionAdded, eventPayload(session.getID(), QStringLiteral("新的聊天过来了")));
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << session.getID();
    return stored;
}

void KXContextServiceImpl::OnBatchSession(QMap<QString, KXSession> sessions)
{
    if (!isOwnerThread()) {
        post([this, copies = detached(sessions)] { OnBatchSession(copies); });
        return;
    }
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << sessions.size();
    m_context->batchSession(sessions);
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << sessions.size();
}

// The kind chooses both what is copied and which event is raised: Name and Members copy those
// parts, Data copies nothing and works on the stored session as it stands, and a kind without a
// case is raised under its own number. NoEvent still saves, and NotSaved still raises.
void KXContextServiceImpl::OnUpdateSession(const KXSession &session, uint kind)
{
    if (!isOwnerThread()) {
        post([this, session = detached(session), kind] { OnUpdateSession(session, kind); });
        return;
    }
    const Operation operation(this);
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << session.getID();
    KXSession *stored = nullptr;
    uint event = kind;
    {
        stored = m_context->getSession(session.getID());
        // An unknown session is added straight to the context, without the OnAddSession hook and
        // without a SessionAdded event.
        if (!stored)
            stored = m_context->addSession(session);
        switch (kind) {
        case KXSessionUpdate::Name:
            stored->setName(session.getName());
            event = KXPlatformEvent::SessionNameChanged;
            break;
        case KXSessionUpdate::Members:
            // Cleared first so that members who left disappear. The given session must be a
            // separate object from the stored one, because its members are read after this.
            stored->clearUsers();
            for (const QString &member : session.members())
                stored->addUser(member);
            for (const QString &admin : session.admins())
                stored->addAdmin(admin);
            stored->setOwner(session.getOwner());
            event = KXPlatformEvent::SessionMembersChanged;
            break;
        case KXSessionUpdate::Data:
            event = KXPlatformEvent::SessionDataChanged;
            break;
        default:
            break;
        }
    }
    // Held by the operation, so the save below is done before receivers run.
    if (kind != KXSessionUpdate::NoEvent)
        Notify(event, eventPayload(stored->getID(), kSessionUpdated));
    if (kind != KXSessionUpdate::NotSaved) {
        if (IDataPersitenceService *store = m_persistence)
            store->SaveSession(*stored);
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << session.getID();
}

void KXContextServiceImpl::OnDeleteSession(KXSession *session)
{
    if (!session)
        return;
    if (!isOwnerThread()) {
        // By id: the session may be gone before the owning thread gets to it.
        post([this, id = session->getID()] {
            if (KXSession *known = m_context->getSession(id))
                OnDeleteSession(known);
        });
        return;
    }
    const Operation operation(this);
    m_context->deleteSession(session);
    // Type 1 is what fileMessage gives a session whose first message has a subtype other than 1;
    // just these leave a room. The step is skipped when no source is set or it returns null, and
    // the shared pointer keeps the account service alive during the call.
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
    if (!readsHere("GetSession"))
        return nullptr;
    return m_context->getSession(id);
}

KXUnion *KXContextServiceImpl::OnAddUnion(const KXUnion &u)
{
    if (!isOwnerThread()) {
        post([this, u = detached(u)] { OnAddUnion(u); });
        return nullptr;
    }
    return m_context->addUnion(u);
}

void KXContextServiceImpl::OnBatchUnion(QMap<QString, KXUnion> unions)
{
    if (!isOwnerThread()) {
        post([this, copies = detached(unions)] { OnBatchUnion(copies); });
        return;
    }
    m_context->batchUnion(unions);
}

void KXContextServiceImpl::OnUpdateUnion(const KXUnion &u)
{
    if (!isOwnerThread()) {
        post([this, u = detached(u)] { OnUpdateUnion(u); });
        return;
    }
    Notify(KXPlatformEvent::UnionUpdated, eventPayload(u.getID(), QStringLiteral("更新联盟信息")));
}

void KXContextServiceImpl::OnDeleteUnion(KXUnion *u)
{
    if (!isOwnerThread()) {
        post([this, u] { OnDeleteUnion(u); });
        return;
    }
    m_context->deleteUnion(u);
}

KXUnion *KXContextServiceImpl::GetUnion(const QString &id)
{
    if (!readsHere("GetUnion"))
        return nullptr;
    return m_context->getUnion(id);
}

void KXContextServiceImpl::OnAddMessage(const KXMessage &message, bool notify)
{
    addMessage(message, nullptr, notify);
}

// On the owning thread the caller's object itself is worked on: its session id is rewritten and
// its spare room given up, so it should not be used afterwards. Elsewhere it is moved through the
// queue and is still fresh on arrival.
void KXContextServiceImpl::OnAddFreshMessage(KXMessage &&message, bool notify)
{
    if (!isOwnerThread()) {
        // Handed over: nobody else holds its parameters.
        post([this, message = std::move(message), notify]() mutable {
            OnAddFreshMessage(std::move(message), notify);
        });
        return;
    }
    addMessage(message, &message, notify);
}

void KXContextServiceImpl::addMessage(const KXMessage &message, KXMessage *fresh, bool notify)
{
    if (!isOwnerThread()) {
        // Passes null for fresh, since the captured message is const and fileMessage needs one it
        // can change; a further copy is made on the owning thread.
        post([this, message = detached(message), notify] { addMessage(message, nullptr, notify); });
        return;
    }
    const Operation operation(this);
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << message.getID();
    if (message.getSessionId().isEmpty()) {
        // Logs the field names without their values, which may hold conversation text.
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
    // Read before the hook runs. The key below is built from this value, so a session id that the
    // hook writes into the message is replaced.
    const QString given = copy.getSessionId();
    if (IBusiProcess *busi = m_hooks) {
        // A false answer drops the message completely: no session is made and nothing is filed,
        // counted, announced or saved.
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
        // The message is put in for the time of OnAddSession, so the session handed over there
        // already carries its first message.
        fresh.addMessage(copy);
        // Subtype 1 gives session type 0; any other subtype gives type 1, the type for which
        // OnDeleteSession quits the room.
        fresh.setType(copy.getSubType() == 1 ? KXSessionType(0) : KXSessionType(1));
        session = OnAddSession(fresh);
        // Both sessions are emptied again so that the message takes the normal path below. If it
        // stayed in, the duplicate check would find it and skip the hook, the count, the event and
        // the save.
        fresh.clearMessages();
        if (session)
            session->clearMessages();
    }
    if (!session) {
        // The hook let the new session go while it was being added: the
        // message is kept in storage, where the session finds it should it
        // come back.
        qCWarning(lcKxPlatform).noquote() << "message" << copy.getID() << "kept in storage only: its session"
                                          << key << "was removed while it was added";
        if (IDataPersitenceService *store = m_persistence)
            store->SaveMessage(copy);
        return;
    }
    // Stored messages are brought in before the duplicate check, so one that was saved in an
    // earlier run and arrives again is recognised if it is among those loaded.
    if (!session->isLocalMsgLoad())
        LoadSessionMessages(key);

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
        // Counts messages from other people that are to be shown. It runs after the hook and reads
        // the stored message, so a hook that changes the shown flag there affects the count.
        if (copy.getSenderId() != GetMySelf()->getID() && stored->getIsShow())
            session->setInc(session->getInc() + 1);
        // Without notify the message is still filed, counted and saved; just the event and its log
        // line are left out. The event carries the session key as id and the message id as info.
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
        // Although this stands after raise, the operation opened in addMessage holds the event, so
        // message and session are saved before a receiver hears of them.
        if (IDataPersitenceService *store = m_persistence) {
            store->SaveMessage(copy);
            store->SaveSession(*session);
        }
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << copy.getID();
}

// Puts messages straight into the context: no hook, no conversion to the room-address key, no
// count, event or save. Session ids are used exactly as given.
void KXContextServiceImpl::OnBatchAddMessage(const QList<KXMessage> &messages)
{
    if (!isOwnerThread()) {
        post([this, copies = detached(messages)] { OnBatchAddMessage(copies); });
        return;
    }
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << messages.size();
    for (const KXMessage &message : messages)
        m_context->addMessge(message);
}

KXMessage *KXContextServiceImpl::GetKXMessage(const QString &sessionId, const QString &messageId)
{
    if (!readsHere("GetKXMessage"))
        return nullptr;
    return m_context->getMessage(sessionId, messageId);
}

QList<KXMessage *> KXContextServiceImpl::LoadKXMessages(const QString &sessionId)
{
    if (!isOwnerThread()) {
        // The load files messages into the session: the window thread does
        // it, and only there are the filed messages handed out.
        post([this, sessionId] { LoadKXMessages(sessionId); });
        // Called for its log line and debug assertion; the answer is already known to be false
        // here.
        readsHere("LoadKXMessages");
        return {};
    }
    const Operation operation(this);
    return LoadSessionMessages(sessionId);
}

// Returns an empty list for an unknown session, one already marked as loaded, or one removed
// during the load. Otherwise the result is the session's whole list, including messages that were
// in memory before. Without a store the session is still marked.
QList<KXMessage *> KXContextServiceImpl::LoadSessionMessages(const QString &sessionId)
{
    KXSession *session = m_context->getSession(sessionId);
    if (!session || session->isLocalMsgLoad())
        return {};
    // Marked first: the store is called with nothing held, and a hook it
    // reaches must not load the same messages twice.
    session->setLocalMsgLoad(true);
    if (IDataPersitenceService *store = m_persistence) {
        // Filed under the session asked for, whatever id form an older
        // stored row carries.
        QMap<QString, KXMessage> stored = store->LoadMessage(sessionId, kFirstLoadSize);
        // Looked up again because the session may have been removed while the store was working,
        // which would leave the old pointer invalid.
        session = m_context->getSession(sessionId);
        if (!session)
            return {};
        m_context->batchMessage(sessionId, stored);
    }
    return session->getMsgList();
}

// Copies the send status, time and roommates into the stored message and leaves its other fields
// alone. A message that is not found is handed to OnAddMessage with notify on, and so goes through
// the hook like an incoming one.
void KXContextServiceImpl::OnUpdateMessage(const KXMessage &message)
{
    if (message.getID().isEmpty()) {
        qCCritical(lcKxPlatform).noquote() << Q_FUNC_INFO << " invalid message(no id): "
                                           << message.getSessionId();
        return;
    }
    if (!isOwnerThread()) {
        post([this, message = detached(message)] { OnUpdateMessage(message); });
        return;
    }
    const Operation operation(this);
    qCDebug(lcKxPlatform).noquote() << "in " << Q_FUNC_INFO << ":" << message.getID();
    KXSession *session = m_context->getSession(message.getSessionId());
    // An older message may so far exist in storage only; loading first lets it be updated and not
    // taken for a new one. The session is then fetched afresh, as the load can outlast it.
    if (session && !session->isLocalMsgLoad()) {
        LoadSessionMessages(message.getSessionId());
        session = m_context->getSession(message.getSessionId());
    }
    KXMessage *stored = session ? m_context->getMessage(message.getSessionId(), message.getID()) : nullptr;
    if (stored) {
        stored->setSendStatus(message.getSendStatus());
        stored->setTime(message.getTime());
        stored->setRoommates(message.roommates());
        // A new time can make this the latest message. With a last message at 90, an update to 100
        // takes its place, while one to 90 leaves it, since equal times do not count as later.
        KXMessage *last = session->getLastMessage();
        if (!last || stored->getTime() > last->getTime())
            session->setLastMessage(stored);
        Notify(KXPlatformEvent::MessageUpdated, eventPayload(session->getID(), message.getID()));
        if (IDataPersitenceService *store = m_persistence)
            store->SaveMessage(*stored);
    } else {
        if (session)
            qCWarning(lcKxPlatform).noquote() << Q_FUNC_INFO << ": no message with id " << message.getID();
        OnAddMessage(message, true);
    }
    qCDebug(lcKxPlatform).noquote() << "out " << Q_FUNC_INFO << ":" << message.getID();
}

void KXContextServiceImpl::OnAddNotifyMessage(const KXMessage &message)
{
    if (!isOwnerThread()) {
        post([this, message = detached(message)] { OnAddNotifyMessage(message); });
        return;
    }
    const Operation operation(this);
    KXMessage copy;
    copy = message;
    copy.setSessionId(kNoticeSessionId);
    if (IBusiProcess *busi = m_hooks) {
        if (!busi->PreProcessNotifyMessage(&copy))
            return;
    }
    // Checked after the hook, so the id compared is the one the notice is stored under. A repeated
    // notice is neither saved nor announced again.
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

// A notice that is not in memory is ignored, not added. The save stands after Notify but still
// comes before the receivers, because the operation holds the event.
void KXContextServiceImpl::OnUpdateNotifyMessage(const KXMessage &message)
{
    if (!isOwnerThread()) {
        post([this, message = detached(message)] { OnUpdateNotifyMessage(message); });
        return;
    }
    const Operation operation(this);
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
    if (!isOwnerThread()) {
        post([this] { OnBatchNotifyMessage(); });
        return;
    }
    if (IDataPersitenceService *store = m_persistence)
        m_context->batchNotifyMessage(store->LoadMessage(kNoticeSessionId, 0));
}

KXMessage *KXContextServiceImpl::GetNotifyMessage(const QString &id)
{
    if (!readsHere("GetNotifyMessage"))
        return nullptr;
    return m_context->getNotifyMessage(id);
}

QHash<QString, KXMessage *> KXContextServiceImpl::GetAllNotifyMessage()
{
    if (!readsHere("GetAllNotifyMessage"))
        return {};
    return m_context->getAllNotifyMessage();
}

void KXContextServiceImpl::OnDelNotifyMessage(KXMessage *message)
{
    // Goes on by id, so no pointer to the notice is queued when this is called from another
    // thread.
    if (message)
        OnDelNotifyMessage(message->getID());
}

// Takes the notice out of the context; no store call is made and no event is raised here.
void KXContextServiceImpl::OnDelNotifyMessage(const QString &id)
{
    if (!isOwnerThread()) {
        post([this, id] { OnDelNotifyMessage(id); });
        return;
    }
    m_context->delNotifyMessage(id);
}

// Without a codec, or when decoding leaves the id empty, the fields are dropped silently.
// Otherwise the result is treated as a notice, with its hook and duplicate check.
void KXContextServiceImpl::OnPubSub(QHash<QString, QVariant> fields)
{
    if (!isOwnerThread()) {
        post([this, fields] { OnPubSub(fields); });
        return;
    }
    KXMessage message;
    if (m_codec)
        m_codec->decodeEvent(&message, fields);
    if (!message.getID().isEmpty())
        OnAddNotifyMessage(message);
}

void KXContextServiceImpl::OnRosterPresence(bool online, const QString &userId, const QString &resource)
{
    if (!isOwnerThread()) {
        post([this, online, userId, resource] { OnRosterPresence(online, userId, resource); });
        return;
    }
    KXUser *user = GetUser(userId);
    if (!user)
        return;
    const bool before = user->getStatus();
    if (resource == QLatin1String("tavo"))
        user->setPCStatus(online);
    else if (resource == QLatin1String("mobile"))
        user->setPhoneStatus(online);
    // A user is online while either device is. If the PC goes offline with the phone still on, the
    // device flag changes but the overall state stays true, so no event is raised; it is raised
    // when the phone goes too. Another resource name changes neither flag.
    const bool now = user->getPCStatus() || user->getPhoneStatus();
    if (now == before)
        return;
    user->setStatus(now);
    // The first arg fills %1 and the second %2, although %2 stands first in the text: user 1234
    // coming online gives "[1234]-[1]".
    Notify(KXPlatformEvent::UserPresenceChanged,
           eventPayload(userId, QStringLiteral("上线还是下线了呢[%2]-[%1]").arg(now ? 1 : 0).arg(userId)));
}

// The entries are untyped, so the caller must know what the named list holds. An empty result can
// also mean a refusal on the wrong thread, which shows in the log.
QList<void *> KXContextServiceImpl::GetSpecificList(QString name)
{
    if (!readsHere("GetSpecificList"))
        return {};
    return m_context->getSpecificList(name);
}

bool KXContextServiceImpl::FilterSpecificList(const QString &name, QHash<QString, QVariant> filter)
{
    if (!readsHere("FilterSpecificList"))
        return false;
    return m_context->filterSpecificList(name, filter);
}

QList<void *> KXContextServiceImpl::GetSpecificFilterList(QString name)
{
    if (!readsHere("GetSpecificFilterList"))
        return {};
    return m_context->getSpecificFilterList(name);
}
