#pragma once

#include "platform/core/KXEventMessage.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class ListManager;

// The kinds of OnUpdateSession: what is copied into the stored session and
// which event is raised. Every kind but NotSaved then saves the stored
// session. An unscoped enum in a namespace, as the platform events are, so a
// value passes where a uint is expected.
namespace KXSessionUpdate {

enum Kind : uint {
    Name = 0,      // copies the display name; event 19
    Members = 1,   // copies members, administrators and owner; event 20
    Data = 2,      // copies nothing; event 21
    NotSaved = 3,  // copies nothing, raises event 3 and is not saved
    NameEvent = KXPlatformEvent::SessionNameChanged,       // copies nothing
    MembersEvent = KXPlatformEvent::SessionMembersChanged, // copies nothing
    DataEvent = KXPlatformEvent::SessionDataChanged,       // copies nothing
    NoEvent = 1000,                                        // copies nothing, raises nothing
};
// Any other kind copies nothing and raises the event of its number.

} // namespace KXSessionUpdate

// The in-memory context of the logged-in state. Every change goes through it;
// it raises the platform events. Pointers it returns stay owned by the context
// and stay valid for the life of the process (users removed with OnDelUser
// excepted only where noted).
//
// Threads: the context and its objects belong to the window thread (see
// DESIGN.md, Threads). A change called on another thread takes copies of its
// values and is queued to the window thread in call order: it changes nothing
// before that thread's loop runs, and an operation that would hand out a
// pointer returns null there. A look-up on another thread is refused: null,
// an empty list or false, with a log line each time (and an assertion in a
// debug build); other threads read copies (MySelfCopy, or values the window
// thread hands them). Events raised during an operation are emitted once it
// returns; one raised on another thread reaches the window thread after every
// change that thread queued before it.
// Not deleted through this interface.
class IContextService
{
public:
    // True on the thread that owns the context's objects.
    virtual bool isOwnerThread() const;
    // Runs work on the owning thread: at once when called there, otherwise
    // queued behind every change queued before it. The work must hold values,
    // not pointers into the context.
    virtual void post(std::function<void()> work);
    virtual void DefineList(QString name, ListManager *list);
    virtual void OnDataUpdate(QString listName, QString id, bool added);
    virtual void OnFinishedLogin(uint type, QString text) = 0;
    virtual KXUser *GetMySelf();
    // A copy of the own user, for any thread: on the owning thread as it is
    // now, elsewhere as it stood at the owning thread's last turn of its loop
    // (or last change of it). Other threads read the own user only so.
    virtual KXUser MySelfCopy();
    virtual void OnSetLoginInfo(const KXLoginInfo &info);
    virtual KXLoginInfo *GetLoginInfo();
    virtual KXUser *OnAddUser(const KXUser &user);
    virtual void OnUpdateUser(const KXUser &user);
    virtual void OnBatchUser(QList<KXUser> users);
    virtual void OnDelUser(KXUser *user);
    virtual KXUser *GetUser(const QString &id) = 0;
    virtual const QList<KXUser *> &getUsers() const = 0;
    virtual void OnAddOrg(const KXOrganize &org);
    // OnAddOrg for a company the caller built and hands over: a new one's
    // parameters are moved into the context's copy instead of copied (unless
    // another object shares them). The company may only be destroyed or
    // assigned afterwards.
    virtual void OnAddFreshOrg(KXOrganize &&org);
    virtual void OnBatchOrg(QMap<QString, KXOrganize> orgs);
    virtual void OnDeleteOrg(KXOrganize *org);
    virtual KXOrganize *GetOrg(const QString &id);
    virtual KXSession *OnAddSession(const KXSession &session) = 0;
    virtual void OnBatchSession(QMap<QString, KXSession> sessions) = 0;
    virtual void OnUpdateSession(const KXSession &session, uint kind) = 0; // kind: KXSessionUpdate
    virtual void OnDeleteSession(KXSession *session) = 0;
    virtual KXSession *GetSession(const QString &id) = 0;
    virtual KXUnion *OnAddUnion(const KXUnion &u);
    virtual void OnBatchUnion(QMap<QString, KXUnion> unions);
    virtual void OnUpdateUnion(const KXUnion &u);
    virtual void OnDeleteUnion(KXUnion *u);
    virtual KXUnion *GetUnion(const QString &id);
    virtual void OnAddMessage(const KXMessage &message, bool notify) = 0;
    // OnAddMessage for a message the caller built and hands over: no other
    // object may share its parameters (a copy of a stored message does), so
    // the context keeps them instead of copying them. The message is left
    // unspecified.
    virtual void OnAddFreshMessage(KXMessage &&message, bool notify);
    virtual void OnBatchAddMessage(const QList<KXMessage> &messages) = 0;
    virtual KXMessage *GetKXMessage(const QString &sessionId, const QString &messageId) = 0;
    // Loads the session's stored messages once and returns its messages. On
    // another thread the load is queued to the window thread and the list
    // is empty.
    virtual QList<KXMessage *> LoadKXMessages(const QString &sessionId);
    virtual void OnUpdateMessage(const KXMessage &message) = 0;
    virtual void OnAddNotifyMessage(const KXMessage &message) = 0;
    virtual void OnUpdateNotifyMessage(const KXMessage &message);
    virtual void OnBatchNotifyMessage();
    virtual KXMessage *GetNotifyMessage(const QString &id);
    virtual QHash<QString, KXMessage *> GetAllNotifyMessage();
    virtual void OnDelNotifyMessage(KXMessage *message);
    virtual void OnPubSub(QHash<QString, QVariant> fields) = 0;
    virtual void OnRosterPresence(bool online, const QString &userId, const QString &resource);
    virtual QList<void *> GetSpecificList(QString name);
    virtual bool FilterSpecificList(const QString &name, QHash<QString, QVariant> filter);
    virtual QList<void *> GetSpecificFilterList(QString name);
    // Raises one platform event (numbers in KXPlatformEvent) to every
    // registered receiver, on the caller's thread; takes no lock of its own.
    virtual void Notify(uint type, KXEventMessage message) = 0;
    // One platform log line for display (KXPrintLog).
    virtual void NotifyLog(const QString &line) = 0;

protected:
    ~IContextService() = default;
};
