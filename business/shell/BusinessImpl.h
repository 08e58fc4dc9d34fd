#pragma once

#include "platform/core/IBusiProcess.h"

class IContextService;

// The client's hooks into the platform's login sequence: the back-end login
// that fills the data context and the own user, the one-login-per-account
// guard, and the common configuration (IM server and object storage).
//
// Threads: AppLogin and LoadConfigData run on the platform's login and IM
// start tasks, one after the other.
class BusinessImpl : public IBusiProcess
{
public:
    // context (not owned) is the platform's context service.
    explicit BusinessImpl(IContextService *context);

    bool AppLogin(const KXLoginInfo &info, KXUser &self, QString &error) override;
    bool LoadConfigData(QString &error) override;
    bool LoadBusiData(QString &error) override;
    void OnLogin() override;
    void OnGetUser() override {}
    void OnGetGroup() override {}
    void OnAddSession(KXSession *session) override;
    void OnBatchSession(QMap<QString, KXSession> sessions) override;
    bool PreProcessMessage(KXMessage *message) override;
    void OnAddMessage(KXMessage *message) override;
    bool PreProcessNotifyMessage(KXMessage *message) override;
    void OnPubMessage() override {}

    void GetMenus();
    // Asks the back end for the own organisation (blocking) and files it in
    // the context and the data context; a failed request changes nothing.
    void OnGetOrganize();

private:
    IContextService *m_context;
    bool m_configLoaded = false;
};
