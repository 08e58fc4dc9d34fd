#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"

#include <QMap>
#include <QString>

class KXLoginInfo;
class KXUser;

// The client's business hooks. The platform calls them from the threads of the
// operations that need them (login tasks, the IM connection thread, the GUI
// thread), so implementations must accept calls from several threads. The
// facade owns the object handed to KXPlatform::init.
class IBusiProcess
{
public:
    virtual ~IBusiProcess() = default;

    // info: the login record of this login. self: a copy of the own user,
    // taken on the window thread when the login started. The hook runs on
    // the login task and must not look the context up; it fills self, which
    // the platform hands to the context before event 1.
    // true: logged in, self carries id, user name and "imToken" of group
    // "business". false: error holds the text of event 2.
    virtual bool AppLogin(const KXLoginInfo &info, KXUser &self, QString &error) = 0;
    // Must make KXConfiger report the IM server settings ready on success.
    virtual bool LoadConfigData(QString &error) = 0;
    virtual bool LoadBusiData(QString &error) = 0;
    virtual void OnLogin() = 0;
    virtual void OnGetUser() = 0;
    virtual void OnGetGroup() = 0;
    // Called under the context's session lock with the stored session.
    virtual void OnAddSession(KXSession *session) = 0;
    virtual void OnBatchSession(QMap<QString, KXSession> sessions) = 0;
    // Called under the message lock with a copy; false drops the message.
    virtual bool PreProcessMessage(KXMessage *message) = 0;
    virtual void OnAddMessage(KXMessage *message) = 0;
    // The copy's session id is already "kx_sys_msg"; false drops the notice.
    virtual bool PreProcessNotifyMessage(KXMessage *message) = 0;
    virtual void OnPubMessage() = 0;
};
