#include "business/context/RunConfig.h"

#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"

namespace TRV {

RunConfig *RunConfig::instance()
{
    static RunConfig config;
    return &config;
}

namespace {

const char kSitePrefix[] = "kx.trv.client/";

} // namespace

void RunConfig::setConfigFile(const QString &file)
{
    m_configFile = file;
    KXConfiger::instance()->init(KXAppPaths::path(QStringLiteral("config/") + file));
    KXConfiger::instance()->setAppKey(appKey());
}

QString RunConfig::appTitle()
{
    return KXConfiger::instance()->getValue(QStringLiteral("AppTitle"));
}

QString RunConfig::appKey()
{
    return QLatin1String(kSitePrefix) + appCode();
}

QString RunConfig::appCode()
{
    const QString code = KXConfiger::instance()->getValue(QStringLiteral("AppCode"));
    return code.isEmpty() ? QStringLiteral("TRV") : code;
}

} // namespace TRV
