/*
 * Keeps one process-wide configuration, filled by a stored callback when it is first asked for and
 * by setters afterwards, and hands version, key and debug mode on to KXConfiger. The constructor
 * runs the callback, so setDefaults() has to come before the first instance(); a later call no
 * longer changes that object.
 */
#include "business/context/RunConfig.h"

#include "platform/core/KXAppPaths.h"
#include "platform/os/KXCrashHandler.h"
#include "platform/os/KXDebugger.h"
#include "platform/services/KXConfiger.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TRV {

RunConfig *RunConfig::instance()
{
    static RunConfig config;
    return &config;
}

namespace {

const char kSitePrefix[] = "kx.trv.client/";

RunConfig::Defaults &defaults()
{
    static RunConfig::Defaults fill;
    return fill;
}

} // namespace

void RunConfig::setDefaults(const Defaults &fill)
{
    defaults() = fill;
}

RunConfig::RunConfig()
{
    if (defaults())
        defaults()(*this);
    KXConfiger::instance()->setDebugMode(KXDebugger::isDebuggerPresent());
}

void RunConfig::setConfigFile(const QString &file)
{
    m_configFile = file;
    // The host loads its configuration before the application object exists,
    // when Qt cannot name the program's folder yet.
    if (!QCoreApplication::instance())
        KXAppPaths::setAppDir(QFileInfo(KXCrashHandler::executableDumpDir()).path());
    // The version goes in before init() loads the file and the key after it, since appKey() reads
    // "AppCode" from the loaded values: without one the key becomes "kx.trv.client/TRV".
    KXConfiger::instance()->setVersionCode(m_versionCode);
    KXConfiger::instance()->init(KXAppPaths::path(QStringLiteral("config/") + file));
    KXConfiger::instance()->setAppKey(appKey());
}

QString RunConfig::appTitle()
{
    const QString title = KXConfiger::instance()->getValue(QStringLiteral("AppTitle"));
    return title.isEmpty() ? instance()->productName() : title;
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
