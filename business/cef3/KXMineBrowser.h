#pragma once

#include "business/cef3/KXBrowserFrame.h"

class IContextService;

// The "mine" page of the main window: the user's own account and company
// pages. It keeps the client's copy of the own user and organisation in step
// with what the page changes, and passes the page's logout on.
class KXMineBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    KXMineBrowser();

    // Asks the page to reload its data, at once (not waiting for the page's
    // ready report).
    void reload();
    // The platform context; the platform's by default. Not owned.
    void setContextService(IContextService *context) { m_context = context; }

    static QString pageAddress();

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    void updateUserInfo(const QVariantMap &params);
    void updateOrganInfo();

    IContextService *m_context = nullptr;
};
