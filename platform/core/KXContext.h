#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <mutex>

class KXLoginInfo;
class KXMessage;
class KXOrganize;
class KXSession;
class KXUnion;
class KXUser;
class ListManager;

// The in-memory store of the logged-in state. It owns every object it holds,
// and the message objects of its sessions; removed organisations, sessions and
// unions stay alive (windows may hold pointers to them) until the store goes.
// Only KXContextServiceImpl uses it, on the window thread; each container
// still has its own lock, held only for one append, removal or search, so a
// look-up that strays onto another thread finds the container whole.
class KXContext final
{
public:
    KXContext();
    ~KXContext();
    KXContext(const KXContext &) = delete;
    KXContext &operator=(const KXContext &) = delete;

    void defineList(QString name, ListManager *list);

    void setMySelf(const KXUser &user);
    KXUser *getMySelf();
    void setLoginInfo(const KXLoginInfo &info);
    KXLoginInfo *getLoginInfo();

    KXUser *addUser(const KXUser &user);
    void updateUser(const KXUser &user);
    void batchUser(QList<KXUser> users);
    void delUser(const QString &id, bool destroy);
    KXUser *getUser(const QString &id);
    // A snapshot of the users, private to the calling thread: it stays valid
    // until the same thread calls again, whatever other threads add.
    const QList<KXUser *> &getUsers();

    KXOrganize *addOrg(const KXOrganize &org);
    // addOrg, moving a new company's parameters out of org (see
    // KXOrganize::takeDetached); org may only be destroyed or assigned
    // afterwards.
    KXOrganize *addFreshOrg(KXOrganize &&org);
    void batchOrg(QMap<QString, KXOrganize> orgs);
    void deleteOrg(KXOrganize *org);
    KXOrganize *getOrg(const QString &id);

    // Stores a new copy even when the id is known: callers check first.
    KXSession *addSession(const KXSession &session);
    void batchSession(QMap<QString, KXSession> sessions);
    void deleteSession(KXSession *session);
    KXSession *getSession(const QString &id);

    KXUnion *addUnion(const KXUnion &u);
    void batchUnion(QMap<QString, KXUnion> unions);
    void deleteUnion(KXUnion *u);
    KXUnion *getUnion(const QString &id);

    // Merges a message into the session named by its own session id.
    void addMessge(const KXMessage &message);
    KXMessage *getMessage(const QString &sessionId, const QString &messageId);
    QList<KXMessage *> getMessageList(const QString &sessionId);
    void batchMessage(const QString &sessionId, QMap<QString, KXMessage> messages);

    void addNotifyMessage(const KXMessage &message);
    void batchNotifyMessage(QMap<QString, KXMessage> messages);
    KXMessage *getNotifyMessage(const QString &id);
    void delNotifyMessage(const QString &id);
    virtual QHash<QString, KXMessage *> getAllNotifyMessage();

    QList<void *> getSpecificList(QString name);
    bool filterSpecificList(const QString &name, QHash<QString, QVariant> filter);
    QList<void *> getSpecificFilterList(QString name);

private:
    QList<ListManager *> lists();
    KXOrganize *findOrgLocked(const QString &id); // m_orgLock held
    // addOrg; a new company's copy is taken from fresh when given (org itself).
    KXOrganize *storeOrg(const KXOrganize &org, KXOrganize *fresh);

    KXLoginInfo *m_loginInfo = nullptr;
    // Replaced login records stay allocated: a login step may still read one.
    QList<KXLoginInfo *> m_oldLoginInfos;
    KXUser *m_self = nullptr;
    QList<KXUser *> m_users;
    QList<KXOrganize *> m_orgs;
    // Id to organisation, so a reply of thousands of companies is filed in
    // linear time; an organisation keeps the id it was added with.
    QHash<QString, KXOrganize *> m_orgIndex;
    QList<KXUnion *> m_unions;
    QList<KXSession *> m_sessions;
    // Id to the first listed session with that id: the conversation list asks
    // for sessions by id on every repaint. A session keeps the id it was
    // added with.
    QHash<QString, KXSession *> m_sessionIndex;
    QHash<QString, KXMessage *> m_notices;
    QMap<QString, ListManager *> m_lists;
    // Removed objects stay alive for the windows that hold them; they go
    // with the store.
    QList<KXOrganize *> m_removedOrgs;
    QList<KXSession *> m_removedSessions;
    QList<KXUnion *> m_removedUnions;
    QList<ListManager *> m_replacedLists;
    QList<KXMessage *> m_replacedNotices;
    std::mutex m_userLock;
    std::mutex m_orgLock;
    std::mutex m_sessionLock;
    std::mutex m_noticeLock;
    std::mutex m_unionLock;
    std::mutex m_listLock;
};
