/*
 * Asks for a newer client by one of two routes and turns either answer into the same Offer.
 * request() fills only the reply of the route it took, and offerFrom() tells the route by which
 * pointer is set. An answer that passes its route's checks ends in makeOffer(), which leaves the
 * offer empty when the package address is empty.
 */
#include "business/account/LoginUpdateCheck.h"

#include "business/api/ApiService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

LoginUpdateCheck::Offer makeOffer(int forcible, const QString &version, const QString &url,
                                  const QString &description)
{
    LoginUpdateCheck::Offer offer;
    // Without a package address there is nothing the updater could fetch.
    if (url.isEmpty())
        return offer;
    offer.offered = true;
    // Zero and negative values leave the update optional.
    offer.forced = forcible > 0;
    offer.version = version;
    offer.url = url;
    offer.description = description;
    return offer;
}

} // namespace

// The caller owns the returned Reply and has to delete it.
LoginUpdateCheck::Reply *LoginUpdateCheck::request(const QString &localVersion)
{
    auto *reply = new Reply;
    KXConfiger *config = KXConfiger::instance();
    if (config->getAutoUpdateUrl().isEmpty()) {
        QString appCode = config->getValue(QStringLiteral("UpdateCode"));
        if (appCode.isEmpty())
            appCode = config->getValue(QStringLiteral("UpdateCode_XP"));
        reply->version = std::make_unique<ApiResponse<AppVersionBody>>();
        ApiService::instance()->upgradeClient(appCode, config->getVersionCode(), reply->version.get());
    } else {
        reply->update = std::make_unique<ApiResponse<AppUpdateInfo>>();
        ApiService::instance()->getAppUpdateInfo(false, localVersion, reply->update.get());
    }
    return reply;
}

LoginUpdateCheck::Offer LoginUpdateCheck::offerFrom(const Reply &reply, int localVersionCode)
{
    if (reply.version)
        return offerFrom(*reply.version, localVersionCode);
    if (reply.update)
        return offerFrom(*reply.update);
    return Offer();
}

LoginUpdateCheck::Offer LoginUpdateCheck::offerFrom(const ApiResponse<AppVersionBody> &reply, int localVersionCode)
{
    const AppVersionInfo &info = reply.getBody().appVersion;
    // With local code 12, an answer of 12 or 11 offers nothing, and 13 goes on to makeOffer().
    if (!reply.isSuccess() || localVersionCode >= info.versionCode)
        return Offer();
    return makeOffer(info.isForcible, info.versionName, info.downloadPath, info.description);
}

LoginUpdateCheck::Offer LoginUpdateCheck::offerFrom(const ApiResponse<AppUpdateInfo> &reply)
{
    const AppUpdateInfo &info = reply.getBody();
    // No version is compared here; request() gave the service the local version. An empty
    // partdownloadpath means no offer, though the offer itself carries downloadpath, which
    // makeOffer() checks in turn.
    if (!reply.isSuccess() || info.partdownloadpath.isEmpty())
        return Offer();
    return makeOffer(info.isforcible, info.versionname, info.downloadpath, info.description);
}

QString LoginUpdateCheck::updaterArgument(const Offer &offer, const QString &appPath, const QString &appName,
                                          const QString &slogan)
{
    // The slogan travels under "title". Compact output has no line breaks, and QJsonDocument
    // escapes quotes and breaks inside the values, so the text stays one line.
    const QJsonObject object{{QStringLiteral("url"), offer.url},
                             {QStringLiteral("desc"), offer.description},
                             {QStringLiteral("appPath"), appPath},
                             {QStringLiteral("appName"), appName},
                             {QStringLiteral("title"), slogan}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString LoginUpdateCheck::updaterPath()
{
    return KXAppPaths::path(QStringLiteral("updater"));
}
