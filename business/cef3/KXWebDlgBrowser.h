#pragma once

#include "business/cef3/KXBrowserFrame.h"

class IContextService;
struct LoginRespBody;

// The frame of the company-information dialog. When the page reports the
// company data complete ("perfectOrganInfo" with the user and an access
// token) it logs in again with that token, on the global pool; only when that
// login succeeds are the page's user and token, and then the fresh login
// data, taken over (the data context, and the company and user in the
// contact store), and sgReload() is emitted. A refused or unanswered login
// leaves every stored value as it was and is told to the user once. While
// the login runs, the data context holds the page's user and token (the
// request's envelope carries them), and a second report is ignored.
class KXWebDlgBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    explicit KXWebDlgBrowser(QWidget *parent = nullptr);

    // The platform context whose own user gets the fresh extension values;
    // the platform's by default. Not owned.
    void setContextService(IContextService *context) { m_context = context; }

signals:
    void sgReload();

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    void takeOverCompanyInfo(const QVariantMap &params);
    static void commitLogin(const LoginRespBody &body, IContextService *context);

    IContextService *m_context = nullptr;
    bool m_takingOver = false;
};
