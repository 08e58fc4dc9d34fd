// Operations: the update query (update service or back end) and the bank
// query of the payment platform.
#include "business/api/ApiService.h"

#include "platform/services/KXConfiger.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace {

QString compactJsonText(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

} // namespace

QString ApiService::updateOsType(bool webPackage, const QString &productName)
{
    if (webPackage)
        return QStringLiteral("PHP");
    return productName.toLower().contains(QLatin1String("xp")) ? QStringLiteral("PC-XP") : QStringLiteral("PC");
}

void ApiService::getAppUpdateInfo(bool webPackage, QString version, ApiResponse<AppUpdateInfo> *response)
{
    QString appCode = QCoreApplication::applicationName();
    if (webPackage)
        appCode += QLatin1String("_PHP");
    const QVariantMap header{{QStringLiteral("appversion"), version},
                             {QStringLiteral("appcode"), appCode},
                             {QStringLiteral("ostype"), updateOsType(webPackage, QSysInfo::prettyProductName())}};
    QString body = compactJsonText({{QStringLiteral("h"), header}, {QStringLiteral("p"), QVariantMap()}});

    // The update service's own form: no envelope, so no token goes there.
    QVariantMap result;
    QString error;
    post(KXConfiger::instance()->getAutoUpdateUrl(), body, result, error, ApiServiceBase::DefaultAttempts,
         ApiServiceBase::DefaultTimeout);

    const QVariant record = result.value(QStringLiteral("p"));
    AppUpdateInfo info;
    info.loadMap(record.toMap());
    response->setBody(info);
    response->setSuccess(result.value(QStringLiteral("c")).toString() == QLatin1String("0"));
    response->setReturnMsg(result.value(QStringLiteral("m")).toString());
    if (!error.isEmpty())
        response->setErrorMsg(error);
    // An update record that is not an object is unreadable, not "no update":
    // the body conversion fails the response and names the problem.
    if (record.isValid() && record.userType() != QMetaType::Nullptr && record.userType() != QMetaType::QVariantMap)
        response->setBody(result, QStringLiteral("p"));
}

void ApiService::upgradeClient(QString appCode, int versionCode, ApiResponse<AppVersionBody> *response)
{
    Q_UNUSED(versionCode) // the configuration's code is sent; callers pass the same
    QVariantMap params{{QStringLiteral("appCode"), appCode},
                       {QStringLiteral("versionCode"), KXConfiger::instance()->getVersionCode()}};
    postWithDefaults(QStringLiteral("trv2-self/sys901"), params, response);
}

void ApiService::getBankType(QString bankCode, ApiResponse<PubService> *response)
{
    QString body = compactJsonText({{QStringLiteral("appcode"), QStringLiteral("trv")},
                                    {QStringLiteral("channel"), QStringLiteral("PC")},
                                    {QStringLiteral("mmbno"), QStringLiteral("mmbno")},
                                    {QStringLiteral("bankcode"), bankCode}});
    const QString base = KXConfiger::instance()->getValue(QStringLiteral("KxpUrl"));
    const QString url = base + QLatin1String("kxpapi.do?txid=pub004");

    QVariantMap result;
    QString error;
    if (base.trimmed().isEmpty()) {
        // Without a configured platform the bare path would be taken for a
        // host name: the bank code would go to whoever answers for it.
        refuse(url, response);
        error = response->getErrorMsg();
    } else {
        post(url, body, result, error, ApiServiceBase::DefaultAttempts, ApiServiceBase::DefaultTimeout);
    }

    // The platform's own status stays in the body; the header only says
    // whether a reply arrived.
    PubService info;
    info.loadMap(result);
    response->setBody(info);
    response->setSuccess(error.isEmpty());
    if (!error.isEmpty())
        response->setErrorMsg(error);
}
