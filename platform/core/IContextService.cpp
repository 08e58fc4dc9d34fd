/*
 * Gives the optional part of the context interface harmless defaults, so that an implementation
 * overrides just what it supports. Changes are ignored and look-ups answer null, an empty list or
 * false. Some defaults do act: post() runs the work, MySelfCopy() copies what GetMySelf() returns,
 * and the two fresh variants fall back on the plain add calls.
 */
#include "platform/core/IContextService.h"

// Belongs with post() below: with every thread counted as the owner, work can run at once on the
// caller's thread. A context bound to one thread has to override both.
bool IContextService::isOwnerThread() const { return true; }
void IContextService::post(std::function<void()> work) { work(); }

void IContextService::DefineList(QString, ListManager *) {}
void IContextService::OnDataUpdate(QString, QString, bool) {}
KXUser *IContextService::GetMySelf() { return nullptr; }
KXUser IContextService::MySelfCopy()
{
    // Without an own user the caller gets a default-constructed KXUser, never null.
    KXUser copy;
    if (const KXUser *self = GetMySelf())
        copy = *self;
    return copy;
}
void IContextService::OnSetLoginInfo(const KXLoginInfo &) {}
KXLoginInfo *IContextService::GetLoginInfo() { return nullptr; }
KXUser *IContextService::OnAddUser(const KXUser &) { return nullptr; }
void IContextService::OnUpdateUser(const KXUser &) {}
void IContextService::OnBatchUser(QList<KXUser>) {}
void IContextService::OnDelUser(KXUser *) {}
void IContextService::OnAddOrg(const KXOrganize &) {}
// A named rvalue reference is an lvalue, so OnAddOrg receives it as const and nothing is moved out
// of org.
void IContextService::OnAddFreshOrg(KXOrganize &&org) { OnAddOrg(org); }
void IContextService::OnBatchOrg(QMap<QString, KXOrganize>) {}
void IContextService::OnDeleteOrg(KXOrganize *) {}
KXOrganize *IContextService::GetOrg(const QString &) { return nullptr; }
KXUnion *IContextService::OnAddUnion(const KXUnion &) { return nullptr; }
void IContextService::OnBatchUnion(QMap<QString, KXUnion>) {}
void IContextService::OnUpdateUnion(const KXUnion &) {}
void IContextService::OnDeleteUnion(KXUnion *) {}
KXUnion *IContextService::GetUnion(const QString &) { return nullptr; }
void IContextService::OnAddFreshMessage(KXMessage &&message, bool notify) { OnAddMessage(message, notify); }
QList<KXMessage *> IContextService::LoadKXMessages(const QString &) { return {}; }
void IContextService::OnUpdateNotifyMessage(const KXMessage &) {}
void IContextService::OnBatchNotifyMessage() {}
KXMessage *IContextService::GetNotifyMessage(const QString &) { return nullptr; }
QHash<QString, KXMessage *> IContextService::GetAllNotifyMessage() { return {}; }
void IContextService::OnDelNotifyMessage(KXMessage *) {}
void IContextService::OnRosterPresence(bool, const QString &, const QString &) {}
QList<void *> IContextService::GetSpecificList(QString) { return {}; }
bool IContextService::FilterSpecificList(const QString &, QHash<QString, QVariant>) { return false; }
QList<void *> IContextService::GetSpecificFilterList(QString) { return {}; }
