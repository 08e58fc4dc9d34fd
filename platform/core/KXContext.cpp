/*
 * Stores users, organisations, sessions, unions and notices as heap copies and hands out plain
 * pointers to them; messages are passed on to their session. Adding a user, organisation, session
 * or union changes the container under its own lock, releases that lock and then gives the same
 * pointer to the defined lists. Removed organisations, sessions and unions are parked until the
 * destructor, so pointers already handed out keep working. Only delUser with destroy and
 * delNotifyMessage free an object earlier.
 */
#include "platform/core/KXContext.h"

#include "platform/core/KXLogCategories.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/core/ListManager.h"

namespace {

// Value type numbers the lists are filed by.
constexpr unsigned kUserType = 0;
constexpr unsigned kOrgType = 1;
constexpr unsigned kSessionType = 2;
constexpr unsigned kUnionType = 4;

// Linear search for the first item with the id, or null. The lock covers the search only; the
// returned pointer is used without it.
template<typename T>
T *findById(std::mutex &lock, const QList<T *> &items, const QString &id)
{
    std::lock_guard<std::mutex> locker(lock);
    for (T *item : items) {
        if (item->getID() == id)
            return item;
    }
    return nullptr;
}

} // namespace

KXContext::KXContext()
    : m_self(new KXUser)
{
    // The own user is the first entry from the start and delUser never takes it out, so getUser
    // prefers it to a later entry with the same id. The destructor frees it through m_users.
    m_users.append(m_self);
}

KXContext::~KXContext()
{
    delete m_loginInfo;
    qDeleteAll(m_oldLoginInfos);
    // The lists go before the objects whose pointers they were given.
    qDeleteAll(m_lists);
    qDeleteAll(m_replacedLists);
    qDeleteAll(m_users);
    qDeleteAll(m_notices);
    qDeleteAll(m_replacedNotices);
    // The store owns the messages of its sessions, removed ones included, so each session clears
    // them before it is deleted.
    for (KXSession *session : m_sessions + m_removedSessions) {
        session->clearMessages();
        delete session;
    }
    qDeleteAll(m_orgs);
    qDeleteAll(m_removedOrgs);
    qDeleteAll(m_unions);
    qDeleteAll(m_removedUnions);
}

// Returns a copy so that m_listLock is free while the callers run list code. Its pointers stay
// good because replaced lists are kept until the store goes.
QList<ListManager *> KXContext::lists()
{
    std::lock_guard<std::mutex> locker(m_listLock);
    return m_lists.values();
}

// Takes ownership of the list. Objects stored earlier are not filed into it; it receives only what
// is added from now on. Defining the same list again under its name must not park it, or the
// destructor would delete it twice.
void KXContext::defineList(QString name, ListManager *list)
{
    if (!list)
        return;
    list->setName(name);
    std::lock_guard<std::mutex> locker(m_listLock);
    // A replaced list stays allocated: another thread may be walking it.
    if (ListManager *previous = m_lists.value(name, nullptr); previous && previous != list)
        m_replacedLists.append(previous);
    m_lists.insert(name, list);
}

void KXContext::setMySelf(const KXUser &user)
{
    std::lock_guard<std::mutex> locker(m_userLock);
    // Copied into the existing object, so pointers from getMySelf stay good and show the new data.
    m_self->copy(user);
}

KXUser *KXContext::getMySelf()
{
    return m_self;
}

void KXContext::setLoginInfo(const KXLoginInfo &info)
{
    KXLoginInfo *copy = new KXLoginInfo;
    *copy = info;
    {
        std::lock_guard<std::mutex> locker(m_userLock);
        if (m_loginInfo)
            m_oldLoginInfos.append(m_loginInfo);
        m_loginInfo = copy;
    }
    // From here getUser finds the own user under the login id.
    m_self->setID(info.getID());
}

KXLoginInfo *KXContext::getLoginInfo()
{
    return m_loginInfo;
}

// Does not look for a known id: a second copy would be stored while getUser went on returning the
// first. updateUser and batchUser check before they call it.
KXUser *KXContext::addUser(const KXUser &user)
{
    KXUser *stored = new KXUser;
    *stored = user;
    {
        std::lock_guard<std::mutex> locker(m_userLock);
        m_users.append(stored);
    }
    // Walked as const: an empty list would otherwise be detached, an
    // allocation for every contact of a long reply.
    const QList<ListManager *> defined = lists();
    for (ListManager *list : defined)
        list->setData(kUserType, stored);
    return stored;
}

// A known user is overwritten in place and the lists are not told. addUser is called after the
// block because it takes m_userLock again, and std::mutex cannot be locked twice by one thread.
void KXContext::updateUser(const KXUser &user)
{
    {
        std::lock_guard<std::mutex> locker(m_userLock);
        for (KXUser *stored : qAsConst(m_users)) {
            if (stored->getID() == user.getID()) {
                stored->copy(user);
                return;
            }
        }
    }
    addUser(user);
}

// Fills gaps only: users already stored are not refreshed, and of two entries with one id in the
// batch the first wins.
void KXContext::batchUser(QList<KXUser> users)
{
    for (const KXUser &user : qAsConst(users)) {
        if (!getUser(user.getID()))
            addUser(user);
    }
}

// The lists drop the pointer before the object can be freed. Without destroy the user stays in
// m_users and getUser still finds it. With destroy it is freed at once, unless it is the own user,
// so no pointer to it may be used afterwards, including one in an earlier getUsers snapshot.
void KXContext::delUser(const QString &id, bool destroy)
{
    KXUser *user = getUser(id);
    if (!user)
        return;
    for (ListManager *list : lists())
        list->delData(kUserType, user);
    if (!destroy || user == m_self)
        return;
    {
        std::lock_guard<std::mutex> locker(m_userLock);
        m_users.removeAll(user);
    }
    delete user;
}

KXUser *KXContext::getUser(const QString &id)
{
    return findById(m_userLock, m_users, id);
}

const QList<KXUser *> &KXContext::getUsers()
{
    thread_local QList<KXUser *> snapshot;
    std::lock_guard<std::mutex> locker(m_userLock);
    // Copying a QList shares its data, so this is cheap; a later change to m_users detaches and
    // leaves the snapshot as it was.
    snapshot = m_users;
    return snapshot;
}

KXOrganize *KXContext::addOrg(const KXOrganize &org)
{
    return storeOrg(org, nullptr);
}

KXOrganize *KXContext::addFreshOrg(KXOrganize &&org)
{
    // The same object goes in twice, as the source to read and as the one storeOrg may empty. For
    // a known id it is only copied from.
    return storeOrg(org, &org);
}

KXOrganize *KXContext::storeOrg(const KXOrganize &org, KXOrganize *fresh)
{
    KXOrganize *stored = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_orgLock);
        // One look-up finds the company or makes its place in the index.
        KXOrganize *&indexed = m_orgIndex[org.getID()];
        // The index lookup inserts a null entry for a new id, and the reference to it is filled
        // below. Nothing else may be inserted into m_orgIndex in between, since a rehash would
        // invalidate the reference.
        if (indexed) {
            stored = indexed;
            stored->copy(org);
        } else {
            stored = new KXOrganize(fresh ? fresh->takeDetached() : org.detachedCopy());
            m_orgs.append(stored);
            indexed = stored;
        }
    }
    const QList<ListManager *> defined = lists(); // see addUser
    // Runs for an updated company too, so a list can be given a pointer it has already received.
    for (ListManager *list : defined)
        list->addData(kOrgType, stored);
    return stored;
}

void KXContext::batchOrg(QMap<QString, KXOrganize> orgs)
{
    for (const KXOrganize &org : qAsConst(orgs))
        addOrg(org);
}

void KXContext::deleteOrg(KXOrganize *org)
{
    {
        std::lock_guard<std::mutex> locker(m_orgLock);
        // Parking only what was really listed keeps a second call with the same pointer from
        // parking it twice, which would end in a double delete. A later addOrg with this id makes
        // a new object instead of reviving the parked one.
        if (m_orgs.removeAll(org) > 0) {
            m_removedOrgs.append(org);
            if (m_orgIndex.value(org->getID()) == org)
                m_orgIndex.remove(org->getID());
        }
    }
    for (ListManager *list : lists())
        list->delData(kOrgType, org);
}

KXOrganize *KXContext::getOrg(const QString &id)
{
    std::lock_guard<std::mutex> locker(m_orgLock);
    return findOrgLocked(id);
}

KXOrganize *KXContext::findOrgLocked(const QString &id)
{
    return m_orgIndex.value(id);
}

KXSession *KXContext::addSession(const KXSession &session)
{
    // Only a warning: the session is still stored and filed in the lists, but getSession answers
    // null for an empty id.
    if (session.getID().isEmpty())
        qCWarning(lcKxPlatformStore) << " session id is empty when add";
    KXSession *stored = new KXSession;
    stored->copy(session);
    // Zero counts as no time yet, so the session is stamped with the current time before the lists
    // see it.
    if (stored->getLastTime() == 0)
        stored->setLastTime(KXUtils::getCurrentTimestamp());
    {
        std::lock_guard<std::mutex> locker(m_sessionLock);
        m_sessions.append(stored);
        // The first session with an id keeps the index entry; later ones are listed but not found
        // by id until it is deleted.
        if (!m_sessionIndex.contains(stored->getID()))
            m_sessionIndex.insert(stored->getID(), stored);
    }
    for (ListManager *list : lists())
        list->addData(kSessionType, stored);
    return stored;
}

void KXContext::batchSession(QMap<QString, KXSession> sessions)
{
    for (const KXSession &session : qAsConst(sessions))
        addSession(session);
}

void KXContext::deleteSession(KXSession *session)
{
    {
        std::lock_guard<std::mutex> locker(m_sessionLock);
        if (m_sessions.removeAll(session) > 0) {
            m_removedSessions.append(session);
            const QString id = session->getID();
            if (m_sessionIndex.value(id) == session) {
                m_sessionIndex.remove(id);
                // The next session with the id takes over. With A and B both stored as r1,
                // deleting A makes getSession return B, while deleting B first leaves A indexed.
                for (KXSession *other : qAsConst(m_sessions)) {
                    if (other->getID() == id) {
                        m_sessionIndex.insert(id, other);
                        break;
                    }
                }
            }
        }
    }
    for (ListManager *list : lists())
        list->delData(kSessionType, session);
}

KXSession *KXContext::getSession(const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    std::lock_guard<std::mutex> locker(m_sessionLock);
    return m_sessionIndex.value(id);
}

// A known union is overwritten in place, so held pointers see the new values, and the lists are
// told in both cases.
KXUnion *KXContext::addUnion(const KXUnion &u)
{
    KXUnion *stored = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_unionLock);
        for (KXUnion *item : qAsConst(m_unions)) {
            if (item->getID() == u.getID()) {
                stored = item;
                break;
            }
        }
        if (stored) {
            *stored = u;
        } else {
            stored = new KXUnion;
            *stored = u;
            m_unions.append(stored);
        }
    }
    for (ListManager *list : lists())
        list->addData(kUnionType, stored);
    return stored;
}

void KXContext::batchUnion(QMap<QString, KXUnion> unions)
{
    for (const KXUnion &u : qAsConst(unions))
        addUnion(u);
}

void KXContext::deleteUnion(KXUnion *u)
{
    {
        std::lock_guard<std::mutex> locker(m_unionLock);
        // Parked only when it was listed, for the same reason as in deleteOrg.
        if (m_unions.removeAll(u) > 0)
            m_removedUnions.append(u);
    }
    for (ListManager *list : lists())
        list->delData(kUnionType, u);
}

KXUnion *KXContext::getUnion(const QString &id)
{
    return findById(m_unionLock, m_unions, id);
}

// A message for an unknown session is dropped and a new one is handed to the session. For a known
// one only the time, roommates and readmates are taken over; its other fields stay as stored.
void KXContext::addMessge(const KXMessage &message)
{
    KXSession *session = getSession(message.getSessionId());
    if (!session)
        return;
    KXMessage *stored = session->getMessage(message.getID());
    if (!stored) {
        session->addMessage(message);
        return;
    }
    stored->setTime(message.getTime());
    stored->setRoommates(message.roommates());
    stored->setReadmates(message.readmates());
    if (stored->getIsShow() && stored->getSendStatus() == KXMessage::SendStatus(2)) {
        KXMessage *last = session->getLastMessage();
        // Compares with the time just set, and a tie changes nothing: against a last message at
        // 100, a stored one at 120 takes its place and one at 100 does not.
        if (!last || last->getTime() < stored->getTime())
            session->setLastMessage(stored);
    }
}

KXMessage *KXContext::getMessage(const QString &sessionId, const QString &messageId)
{
    KXSession *session = getSession(sessionId);
    return session ? session->getMessage(messageId) : nullptr;
}

QList<KXMessage *> KXContext::getMessageList(const QString &sessionId)
{
    KXSession *session = getSession(sessionId);
    return session ? session->getMsgList() : QList<KXMessage *>();
}

void KXContext::batchMessage(const QString &sessionId, QMap<QString, KXMessage> messages)
{
    // With an unknown session the whole batch is dropped.
    if (KXSession *session = getSession(sessionId))
        session->batchMessage(messages);
}

void KXContext::addNotifyMessage(const KXMessage &message)
{
    if (message.getID().isEmpty())
        return;
    KXMessage *stored = new KXMessage;
    *stored = message;
    std::lock_guard<std::mutex> locker(m_noticeLock);
    // The replaced notice may still be held by a window: it stays allocated.
    if (KXMessage *previous = m_notices.value(message.getID(), nullptr))
        m_replacedNotices.append(previous);
    m_notices.insert(message.getID(), stored);
}

void KXContext::batchNotifyMessage(QMap<QString, KXMessage> messages)
{
    for (const KXMessage &message : qAsConst(messages))
        addNotifyMessage(message);
}

KXMessage *KXContext::getNotifyMessage(const QString &id)
{
    std::lock_guard<std::mutex> locker(m_noticeLock);
    return m_notices.value(id, nullptr);
}

// Unlike a replaced notice, this one is freed at once, so pointers to it from getNotifyMessage or
// getAllNotifyMessage must not be used afterwards. An unknown id yields null, and deleting null
// does nothing.
void KXContext::delNotifyMessage(const QString &id)
{
    KXMessage *message = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_noticeLock);
        message = m_notices.take(id);
    }
    delete message;
}

QHash<QString, KXMessage *> KXContext::getAllNotifyMessage()
{
    std::lock_guard<std::mutex> locker(m_noticeLock);
    // The hash is a copy, but its pointers are to the store's own notices.
    return m_notices;
}

QList<void *> KXContext::getSpecificList(QString name)
{
    std::lock_guard<std::mutex> locker(m_listLock);
    ListManager *list = m_lists.value(name, nullptr);
    // Runs with m_listLock held, so getDataList must not call back into anything here that takes
    // that lock. An unknown name gives an empty result.
    return list ? list->getDataList() : QList<void *>();
}

bool KXContext::filterSpecificList(const QString &name, QHash<QString, QVariant> filter)
{
    ListManager *list = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_listLock);
        list = m_lists.value(name, nullptr);
    }
    // Filtering runs after the lock is released; the list cannot vanish meanwhile, as a replaced
    // one is only parked. False can also mean that no list has this name.
    return list ? list->filter(filter) : false;
}

QList<void *> KXContext::getSpecificFilterList(QString name)
{
    std::lock_guard<std::mutex> locker(m_listLock);
    ListManager *list = m_lists.value(name, nullptr);
    return list ? list->getFilterList() : QList<void *>();
}
