/*
 * Builds the addresses and the parameter envelopes of back-end requests. getRequestUrl() turns a
 * path into a full address, or an empty string when it leads outside the configured services, and
 * refuse() fills a response for such a path. handlePostParams() rewrites an operation's parameters
 * in place into the envelope, taking token and user from the innermost AccountOverride on the
 * calling thread, else from the signed-in account.
 */
#include "business/api/ApiService.h"

#include "business/api/IApiAccount.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXSecretMask.h"
#include "platform/services/KXConfiger.h"

#include <QDateTime>
#include <QUrl>

#include <memory>

namespace {

const char kHeaderKey[] = "@HEADER";

// Scheme, host and port: what decides where a request and its token go.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // An absent port counts as the scheme's default, so https with no port equals https on 443. An
    // invalid or hostless URL matches nothing, not even itself.
    return a.isValid() && b.isValid() && !a.host().isEmpty()
            && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
            == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

ApiService *ApiService::instance()
{
    // Constructed once even when several threads ask first; deleted at exit.
    static const std::unique_ptr<ApiService> service(createInstance());
    return service.get();
}

ApiService *ApiService::createInstance()
{
    return new ApiService;
}

ApiService::ApiService() = default;

ApiService::~ApiService() = default;

QVariantMap &ApiService::getPostHeader()
{
    return m_postHeader;
}

// Callers must check for an empty result, which means that no acceptable address could be formed.
QString ApiService::getRequestUrl(const QString &path)
{
    if (path.startsWith(QLatin1String("http")))
        return isServiceUrl(path) ? path : QString();
    QString base = KXConfiger::instance()->getApiUrl().trimmed();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl baseUrl(base, QUrl::StrictMode);
    const QUrl reference(path, QUrl::StrictMode);
    if (baseUrl.isRelative() || baseUrl.host().isEmpty() || !reference.isValid())
        return QString();
    // A bare name goes below the base; a path with segments replaces the
    // base's last segment. Resolving by URL rules keeps a base without a path
    // from turning the path's first segment into a host name.
    const QUrl against = path.contains(QLatin1Char('/')) ? baseUrl : QUrl(base + QLatin1Char('/'));
    // With a base path of /app/api, "list" gives /app/api/list and "v2/list" gives /app/v2/list.
    const QUrl resolved = against.resolved(reference);
    // Checked after resolving, because a reference starting with two slashes brings its own host.
    if (!sameOrigin(resolved, baseUrl))
        return QString();
    return resolved.toString(QUrl::FullyEncoded);
}

namespace {

thread_local const ApiService::AccountOverride *t_accountOverride = nullptr;

} // namespace

// Only a pointer to this object is published, so overrides must end on the thread that made them,
// in reverse order.
ApiService::AccountOverride::AccountOverride(const UserInfo &user, const QString &accessToken)
    : user(user)
    , accessToken(accessToken)
    , m_outer(t_accountOverride)
{
    t_accountOverride = this;
}

ApiService::AccountOverride::~AccountOverride()
{
    t_accountOverride = m_outer;
}

void ApiService::handlePostParams(QVariantMap &params)
{
    // Copied first, because the caller's map is emptied to become the envelope.
    QVariantMap operation = params;
    params.clear();
    const auto header = operation.constFind(QLatin1String(kHeaderKey));
    if (header != operation.constEnd()) {
        // Lifted entries go in first: the token set below replaces a lifted one, while a lifted
        // organId or userId is kept.
        const QVariantMap lifted = header->toMap();
        for (auto it = lifted.constBegin(); it != lifted.constEnd(); ++it)
            params.insert(it.key(), it.value());
        operation.remove(QLatin1String(kHeaderKey));
    }

    const AccountOverride *account = t_accountOverride;
    // Needed even under an override, since isSingleGroup() is asked of it either way.
    const IApiAccount *signedIn = IApiAccount::current();
    QString token = account ? account->accessToken : signedIn->accessToken();
    if (token.isEmpty())
        token = KXConfiger::instance()->getValue(QStringLiteral("DefaultAccessToken"));
    params.insert(QStringLiteral("accessToken"), token);
    params.insert(QStringLiteral("reqSeq"),
                  QStringLiteral("S%1").arg(QDateTime::currentSecsSinceEpoch()));
    params.insert(QStringLiteral("channel"), QStringLiteral("PC"));
    if (signedIn->isSingleGroup())
        params.insert(QStringLiteral("grpId"), KXConfiger::instance()->getSingleGroup().toInt());

    const UserInfo myself = account ? account->user : signedIn->myself();
    if (!params.contains(QStringLiteral("organId")))
        params.insert(QStringLiteral("organId"), myself.organID);
    // Order of choice: the lifted header, the operation's own userId, which also stays in "param",
    // then the account's id if positive.
    if (!params.contains(QStringLiteral("userId"))) {
        const auto userId = operation.constFind(QStringLiteral("userId"));
        if (userId != operation.constEnd())
            params.insert(QStringLiteral("userId"), userId->toInt());
        else if (myself.id > 0)
            params.insert(QStringLiteral("userId"), myself.id);
    }
    // Late on purpose: these entries replace any set above, and only "param" comes after them.
    for (auto it = m_postHeader.constBegin(); it != m_postHeader.constEnd(); ++it)
        params.insert(it.key(), it.value());
    params.insert(QStringLiteral("param"), operation);
}

QVariantMap ApiService::paging(int pageNo, int pageSize)
{
    return {{QStringLiteral("pageno"), pageNo}, {QStringLiteral("pagesize"), pageSize}};
}

// Zero and negative values leave the key out altogether.
void ApiService::putWhenPositive(QVariantMap &params, const QString &key, int value)
{
    if (value > 0)
        params.insert(key, value);
}

void ApiService::putWhenNotEmpty(QVariantMap &params, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        params.insert(key, value);
}

QVariantList ApiService::toArray(const QList<int> &numbers)
{
    QVariantList array;
    array.reserve(numbers.size());
    for (int number : numbers)
        array.append(number);
    return array;
}

// A path not starting with "http" passes unchecked here; getRequestUrl() compares its origin once
// it is resolved.
bool ApiService::isServiceUrl(const QString &path) const
{
    if (!path.startsWith(QLatin1String("http")))
        return true;
    const QUrl target(path, QUrl::StrictMode);
    KXConfiger *config = KXConfiger::instance();
    const QString services[] = {config->getApiUrl().trimmed(), config->getAutoUpdateUrl().trimmed(),
                                config->getValue(QStringLiteral("KxpUrl")).trimmed()};
    for (const QString &service : services) {
        if (!service.isEmpty() && sameOrigin(target, QUrl(service, QUrl::StrictMode)))
            return true;
    }
    return false;
}

// The response must not be null. The masked address is used throughout, in the log as well as in
// the response.
void ApiService::refuse(const QString &path, ApiResponseHeader *response) const
{
    const QString url = KXSecretMask::maskUrl(path);
    const QString error = QStringLiteral("接口请求出错,地址不属于已配置的服务: %1").arg(url);
    qCCritical(lcApi).noquote() << "api request refused, not a configured service: URL-" << url;
    response->setUrl(url);
    response->setSuccess(false);
    response->setErrorMsg(error);
    response->setReturnMsg(error);
}
