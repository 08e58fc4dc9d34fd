#include "business/account/LoginUpdateCheck.h"

#include "business/api/ApiService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    Offer offer;
    const AppVersionInfo &info = reply.getBody().appVersion;
    // Without a package address there is nothing the updater could fetch.
    if (!reply.isSuccess() || localVersionCode >= info.versionCode || info.downloadPath.isEmpty())
        return offer;
    offer.offered = true;
    offer.forced = info.isForcible > 0;
    offer.version = info.versionName;
    offer.url = info.downloadPath;
    offer.description = info.description;
    return offer;
}

LoginUpdateCheck::Offer LoginUpdateCheck::offerFrom(const ApiResponse<AppUpdateInfo> &reply)
{
    Offer offer;
    const AppUpdateInfo &info = reply.getBody();
    if (!reply.isSuccess() || info.partdownloadpath.isEmpty() || info.downloadpath.isEmpty())
        return offer;
    offer.offered = true;
    offer.forced = info.isforcible > 0;
    offer.version = info.versionname;
    offer.url = info.downloadpath;
    offer.description = info.description;
    return offer;
}

QString LoginUpdateCheck::updaterArgument(const Offer &offer, const QString &appPath, const QString &appName,
                                          const QString &slogan)
{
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
