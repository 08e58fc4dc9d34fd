#pragma once

#include "platform/core/KXEventMessage.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class ListManager;

// The in-memory context of the logged-in state. Every change goes through it;
// it raises the platform events. Pointers it returns stay owned by the context
// and stay valid for the life of the process (users removed with OnDelUser
// excepted only where noted). Operations may be called from any thread; events
// raised on the IM thread reach GUI receivers through queued connections.
// Not deleted through this interface.
class IContextService
{
public:
    virtual void DefineList(QString name, ListManager *list);
    virtual void OnDataUpdate(QString listName, QString id, bool added);
    virtual void OnFinishedLogin(uint type, QString text) = 0;
    virtual KXUser *GetMySelf();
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
    virtual void OnUpdateSession(const KXSession &session, uint kind) = 0;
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
