#include "business/cef3/KXWebDlgBrowser.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/LoginRespBody.h"
#include "business/api/UserInfo.h"
#include "business/context/DataContext.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPages, "kx.business.cef3")

const QString kWebDlgBusiness = QStringLiteral("business");

// Restores the data context's user and token unless dismissed: the page's
// values count only once the login with them has succeeded.
class LoginSnapshot
{
public:
    LoginSnapshot() : m_user(DataContext::getMyself()), m_token(DataContext::getAccessToken()) {}
    ~LoginSnapshot()
    {
        if (m_restore) {
            DataContext::setMyself(m_user);
            DataContext::setAccessToken(m_token);
        }
    }
    void keep() { m_restore = false; }

private:
    UserInfo m_user;
    QString m_token;
    bool m_restore = true;
};

} // namespace

KXWebDlgBrowser::KXWebDlgBrowser(QWidget *parent)
    : KXBrowserFrame(parent), m_context(KXPlatform::instance()->getContextService())
{
}

void KXWebDlgBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type != QLatin1String("perfectOrganInfo")) {
        logUnhandledCommand(type);
        return;
    }
    if (takeOverCompanyInfo(params))
        emit sgReload();
}

bool KXWebDlgBrowser::takeOverCompanyInfo(const QVariantMap &params)
{
    LoginSnapshot previous;
    UserInfo pageUser;
    pageUser.loadMap(params.value(QStringLiteral("user")).toMap());
    // The login request is sent with the page's user and token.
    DataContext::setMyself(pageUser);
    DataContext::setAccessToken(params.value(QStringLiteral("accessToken")).toString());

    ApiResponse<LoginRespBody> response;
    ApiService::instance()->login(&response);
    if (!response.isSuccess()) {
        qCWarning(lcPages) << "company information: the login with the page's account failed";
        return false;
    }
    previous.keep();

    const LoginRespBody &body = response.getBody();
    DataContext::setMyself(body.user);
    DataContext::setMyOrganInfo(body.organ);
    DataContext::setAccessToken(body.accessToken);
    DataContext::setLoginResp(body);

    if (KXUser *me = m_context ? m_context->GetMySelf() : nullptr) {
        me->setExtendParam(QStringLiteral("imToken"), body.imToken, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organizeAvatar"), body.organ.logoPath, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("isUpay"), body.organEmployee.isUpay, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organPerfect"), body.organ.isPerfect, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organType"), body.organ.organTypes, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organCertificate"), body.organ.isCertified, kWebDlgBusiness);
    }
    return true;
}
