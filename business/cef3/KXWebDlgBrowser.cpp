#include "business/cef3/KXWebDlgBrowser.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/UserInfo.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "support/kx_base/GuiThreadCall.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcPages, "kx.business.cef3")

const QString kWebDlgBusiness = QStringLiteral("business");

} // namespace

KXWebDlgBrowser::KXWebDlgBrowser(QWidget *parent)
    : KXBrowserFrame(parent), m_context(contextService())
{
}

void KXWebDlgBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type != QLatin1String("perfectOrganInfo")) {
        logUnhandledCommand(type);
        return;
    }
    takeOverCompanyInfo(params);
}

void KXWebDlgBrowser::takeOverCompanyInfo(const QVariantMap &params)
{
    // One takeover at a time: a second report would log in again over the
    // first one's values.
    if (m_takingOver) {
        qCWarning(lcPages) << "company information: reported again while the login runs; ignored";
        return;
    }
    UserInfo pageUser;
    pageUser.loadMap(params.value(QStringLiteral("user")).toMap());
    const QString pageToken = params.value(QStringLiteral("accessToken")).toString();

    // The login request is sent with the page's user and token; the data
    // context takes them only once it has succeeded, so that no other request
    // goes out with them meanwhile.
    // A refusal or no answer leaves the data context as it was and is told;
    // so does a reply that does not read, which brought nothing to take.
    m_takingOver = true;
    WriteAnswer(this)
            .named(QStringLiteral("企业信息"))
            .readOnly()
            .failed([this](const WriteVerdict &) { m_takingOver = false; })
            .send(
                    [pageUser, pageToken] {
                        const ApiService::AccountOverride asPage(pageUser, pageToken);
                        ApiResponse<LoginRespBody> response;
                        ApiService::instance()->login(&response);
                        return Written<LoginRespBody>::of(response);
                    },
                    // Taken even when the dialog was closed meanwhile.
                    [context = m_context](const LoginRespBody &body) { commitLogin(body, context); },
                    [this](const LoginRespBody &) {
                        m_takingOver = false;
                        emit sgReload();
                    });
}

void KXWebDlgBrowser::commitLogin(const LoginRespBody &body, IContextService *context)
{
    DataContext::setMyself(body.user);
    DataContext::setMyOrganInfo(body.organ);
    DataContext::setAccessToken(body.accessToken);
    DataContext::setLoginResp(body);
    // The contact store, too, must hold the refreshed company and user; the
    // company first, for the user takes its company's names from the store.
    CFriendsImpl::instance()->OnSaveOrganize(body.organ);
    CFriendsImpl::instance()->OnSaveUser(body.user);

    if (KXUser *me = context ? context->GetMySelf() : nullptr) {
        me->setExtendParam(QStringLiteral("imToken"), body.imToken, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organizeAvatar"), body.organ.logoPath, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("isUpay"), body.organEmployee.isUpay, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organPerfect"), body.organ.isPerfect, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organType"), body.organ.organTypes, kWebDlgBusiness);
        me->setExtendParam(QStringLiteral("organCertificate"), body.organ.isCertified, kWebDlgBusiness);
    }
}
