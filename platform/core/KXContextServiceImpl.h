#pragma once

#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class IBusiProcess;
class IDataPersitenceService;
class IImAccountService;
class IKXCodec;
class KXContext;
class KXContextEvent;

// The one place where the in-memory state changes. It asks the business hooks
// whether to take incoming messages, writes sessions and messages through the
// persistence service and raises the numbered platform events.
//
// Threads: owned by the thread its event carrier lives on, the application's
// thread (see IContextService and DESIGN.md, Threads). Operations run there
// without locks of their own; hooks, the store and the IM account are called
// with nothing held, and the events an operation raises are emitted after
// its outermost operation returns, so a receiver may call back into the
// context.
class KXContextServiceImpl : public IContextService
{
public:
    KXContextServiceImpl();
    virtual ~KXContextServiceImpl();
    KXContextServiceImpl(const KXContextServiceImpl &) = delete;
    KXContextServiceImpl &operator=(const KXContextServiceImpl &) = delete;

    using ImAccountSource = std::function<std::shared_ptr<IImAccountService>()>;
    using RoomDomainSource = std::function<QString()>;

    static const QString kNoticeSessionId; // "kx_sys_msg"

    // What the context works with, handed in by its owner before the first
    // login; none is owned and each may be null (the step that needs it is
    // then skipped). The IM account source returns the current IM account
    // service; the room domain source returns "@muc.<domain>" as the
    // configuration has it at that moment.
    void setServices(IBusiProcess *hooks, IDataPersitenceService *persistence, IKXCodec *codec);
    void setImAccountSource(ImAccountSource source);
    void setRoomDomainSource(RoomDomainSource source);
    static constexpr int kFirstLoadSize = 300;

    bool isOwnerThread() const override;
    void post(std::function<void()> work) override;

    bool Regist(QObject *receiver, const char *slot);
    bool RegistPlatFormLog(QObject *receiver, const char *slot);
    void Notify(uint type, KXEventMessage message) override;
    void NotifyLog(const QString &line) override;

    void DefineList(QString name, ListManager *list) override;
    void OnDataUpdate(QString listName, QString id, bool added) override;
    void OnFinishedLogin(uint type, QString text) override;
    KXUser *GetMySelf() override;
    KXUser MySelfCopy() override;
    void OnSetLoginInfo(const KXLoginInfo &info) override;
    KXLoginInfo *GetLoginInfo() override;
    // The own user as a login task filled it, copied into the context's own
    // user (queued from another thread); raises nothing.
    void OnSetMySelf(const KXUser &self);
    KXUser *OnAddUser(const KXUser &user) override;
    void OnUpdateUser(const KXUser &user) override;
    void OnBatchUser(QList<KXUser> users) override;
    void OnDelUser(KXUser *user) override;
    KXUser *GetUser(const QString &id) override;
    const QList<KXUser *> &getUsers() const override;
    void OnAddOrg(const KXOrganize &org) override;
    void OnAddFreshOrg(KXOrganize &&org) override;
    void OnBatchOrg(QMap<QString, KXOrganize> orgs) override;
    void OnDeleteOrg(KXOrganize *org) override;
    KXOrganize *GetOrg(const QString &id) override;
    KXSession *OnAddSession(const KXSession &session) override;
    void OnBatchSession(QMap<QString, KXSession> sessions) override;
    void OnUpdateSession(const KXSession &session, uint kind) override;
    void OnDeleteSession(KXSession *session) override;
    KXSession *GetSession(const QString &id) override;
    KXUnion *OnAddUnion(const KXUnion &u) override;
    void OnBatchUnion(QMap<QString, KXUnion> unions) override;
    void OnUpdateUnion(const KXUnion &u) override;
    void OnDeleteUnion(KXUnion *u) override;
    KXUnion *GetUnion(const QString &id) override;
    void OnAddMessage(const KXMessage &message, bool notify) override;
    void OnAddFreshMessage(KXMessage &&message, bool notify) override;
    void OnBatchAddMessage(const QList<KXMessage> &messages) override;
    KXMessage *GetKXMessage(const QString &sessionId, const QString &messageId) override;
    QList<KXMessage *> LoadKXMessages(const QString &sessionId) override;
    void OnUpdateMessage(const KXMessage &message) override;
    void OnAddNotifyMessage(const KXMessage &message) override;
    void OnUpdateNotifyMessage(const KXMessage &message) override;
    void OnBatchNotifyMessage() override;
    KXMessage *GetNotifyMessage(const QString &id) override;
    QHash<QString, KXMessage *> GetAllNotifyMessage() override;
    void OnDelNotifyMessage(KXMessage *message) override; // deletes it
    virtual void OnDelNotifyMessage(const QString &id);
    void OnPubSub(QHash<QString, QVariant> fields) override;
    void OnRosterPresence(bool online, const QString &userId, const QString &resource) override;
    QList<void *> GetSpecificList(QString name) override;
    bool FilterSpecificList(const QString &name, QHash<QString, QVariant> filter) override;
    QList<void *> GetSpecificFilterList(QString name) override;

protected:
    // The session's latest stored messages, once per session; later calls
    // return an empty list.
    QList<KXMessage *> LoadSessionMessages(const QString &sessionId);

private:
    // Marks an operation on the owning thread: events raised until the
    // outermost one ends are held and emitted then, in order.
    class Operation
    {
    public:
        explicit Operation(KXContextServiceImpl *service);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        KXContextServiceImpl *m_service;
    };

    // True on the owning thread. Elsewhere a look-up is refused: the caller
    // gets nothing, a log line is written each time, and a debug build stops.
    bool readsHere(const char *operation) const;
    void releaseEvents();

    // OnAddMessage; the message is filed as it is when fresh (message
    // itself) is given, else a copy of it.
    void addMessage(const KXMessage &message, KXMessage *fresh, bool notify);
    // Files a message that this object alone holds, its session id known.
    // A message whose new session the hook lets go again is kept in storage.
    void fileMessage(KXMessage &message, bool notify);
    // Raises an event whose payload nobody else holds: no copy is needed to
    // keep the caller's later changes away from the receivers.
    void raise(uint type, const KXEventMessage &payload);

    KXContextEvent *m_event;
    KXContext *m_context;
    IBusiProcess *m_hooks = nullptr;
    IDataPersitenceService *m_persistence = nullptr;
    IKXCodec *m_codec = nullptr;
    ImAccountSource m_imAccount;
    RoomDomainSource m_roomDomain;
    int m_depth = 0; // open operations on the owning thread
    std::vector<std::pair<uint, KXEventMessage>> m_heldEvents;
    // The own user as other threads see it: refreshed on the owning thread
    // when it changes here and, as whoever got GetMySelf() may have changed
    // it in place, once at the next turn of the loop after such a call.
    void refreshSelfCopy();
    void scheduleSelfRefresh();
    mutable std::mutex m_selfCopyMutex;
    KXUser m_selfCopy;
    bool m_selfRefreshQueued = false; // owning thread only
};
