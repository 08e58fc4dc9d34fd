#pragma once

#include "business/cef3/KXBrowserFrame.h"

#include <functional>

class IContextService;
class WriteVerdict;

// The "mine" page of the main window: the user's own account and company
// pages. It keeps the client's copy of the own user and organisation in step
// with what the page changes, and passes the page's logout on. A refresh of
// the organisation that the page asks for tells its outcome either way.
class KXMineBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    // What the page's account changes need of the contact store, handed in
    // by the owner. GUI thread.
    struct AccountStore
    {
        // Queues the download of a user's avatar (by the user's number) and
        // returns its local file at once.
        std::function<QString(const QString &userNumber)> downloadAvatar;
        // Asks the server for the organisation again, in the background;
        // done then runs on the GUI thread with the read's verdict.
        std::function<void(int organId, std::function<void(const WriteVerdict &)> done)> refreshOrgan;
    };

    KXMineBrowser();

    // Without a store a new avatar is not fetched and the organisation is
    // not asked for again.
    void setAccountStore(AccountStore store) { m_store = std::move(store); }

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
    // The own record takes the organisation's name from the context.
    void takeOrganName();

    IContextService *m_context = nullptr;
    AccountStore m_store;
};
