/*
 * Keeps an installed package up to date from a pool thread. StartUpdater() runs checkUpdate()
 * there, which repeats runCycle() with pauses until stop() is called or the application closes. A
 * cycle asks the server for a version, downloads the archive into a temporary folder and hands
 * over to updateFiles() through the member paths it has set; that unpacks, backs up, moves the
 * files into place and records the version. m_running and m_stop carry the state between the
 * caller and the worker.
 */
#include "business/services/PHPUpdater.h"

#include "business/api/ApiService.h"
#include "support/kx_base/GuiThreadCall.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "support/pagepackage/PackageFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QThread>
#include <QUrl>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcPhpUpdater, "kx.business.services.updater")

namespace {

std::once_flag g_PHPUpdaterOnce;
std::unique_ptr<PHPUpdater> g_PHPUpdaterInstance;

QString readVersion(const QString &file)
{
    QFile in(file);
    QString version;
    if (in.open(QIODevice::ReadOnly))
        version = QString::fromUtf8(in.readAll()).trimmed();
    return version.isEmpty() ? QStringLiteral("0.0.0.0") : version;
}

} // namespace

PHPUpdater *PHPUpdater::instance()
{
    std::call_once(g_PHPUpdaterOnce, [] {
        g_PHPUpdaterInstance.reset(createInstance());
        // Has Qt call destroyInstance() while the application object is being destroyed, so the
        // worker is told to stop before the statics go.
        qAddPostRoutine(&PHPUpdater::destroyInstance);
    });
    return g_PHPUpdaterInstance.get();
}

PHPUpdater *PHPUpdater::createInstance()
{
    return new PHPUpdater;
}

// Stops the work but keeps the object, which lives until g_PHPUpdaterInstance itself is destroyed.
void PHPUpdater::destroyInstance()
{
    if (g_PHPUpdaterInstance)
        g_PHPUpdaterInstance->stop();
}

PHPUpdater::PHPUpdater() = default;

void PHPUpdater::setWaits(const Waits &waits)
{
    m_waits = waits;
}

void PHPUpdater::StartUpdater(const QString &)
{
    // exchange() tests and sets in one step, so of two simultaneous calls only one starts a
    // worker.
    if (m_running.exchange(true))
        return;
    // Cleared before the worker starts; a stop() from an earlier run would otherwise end the new
    // one at once.
    m_stop = false;
    runOnPool([this] {
        checkUpdate();
        m_running = false;
    });
}

// Waits in steps of 10 ms for the worker to finish. False means that it was still busy at the
// deadline, for instance in a download; m_stop stays set, so the worker ends at its next check.
bool PHPUpdater::stop(int timeoutMs)
{
    m_stop = true;
    QDeadlineTimer deadline(timeoutMs);
    while (m_running && !deadline.hasExpired())
        QThread::msleep(10);
    return !m_running;
}

bool PHPUpdater::isRunning() const
{
    return m_running;
}

bool PHPUpdater::shouldStop() const
{
    return m_stop || QCoreApplication::closingDown();
}

// version goes in as the installed version and comes out as the offered one. On false none of the
// three arguments has been changed.
bool PHPUpdater::getUpdateInfo(QString &version, QString &url, bool &forcible)
{
    KXConfiger *config = KXConfiger::instance();
    if (config->getAutoUpdateUrl().isEmpty()) {
        // The version-code route: the installed version is a decimal code;
        // any other text ("0.0.0.0") counts as 0.
        ApiResponse<AppVersionBody> reply;
        ApiService::instance()->upgradeClient(config->getValue(QStringLiteral("PhpUpdateCode")),
                                              config->getVersionCode(), &reply);
        if (!reply.isSuccess())
            return false;
        const AppVersionInfo &offered = reply.getBody().appVersion;
        // With 120 installed, an offer of 120 or less is turned down and 121 is taken.
        if (version.toInt() >= offered.versionCode)
            return false;
        version = QString::number(offered.versionCode);
        url = offered.downloadPath;
        forcible = offered.isForcible != 0;
        return true;
    }
    // The update-information route: the server decides whether it is newer.
    ApiResponse<AppUpdateInfo> reply;
    ApiService::instance()->getAppUpdateInfo(true, version, &reply);
    if (!reply.isSuccess())
        return false;
    version = reply.getBody().versionname;
    url = reply.getBody().downloadpath;
    forcible = reply.getBody().isforcible != 0;
    return true;
}

bool PHPUpdater::downloadPackage(const QString &url, const QString &path)
{
    KXFileInfo file;
    file.m_localPath = path;
    file.m_url = url;
    return KXOssInterface::GetInstance()->DownloadFile(file, OssConfigInfo());
}

// Takes https from the host of the API or auto-update address in the configuration, and plain http
// from this machine only. Hosts must match in full, so a subdomain of a configured host is
// refused.
bool PHPUpdater::allowedPackageUrl(const QString &url) const
{
    const QUrl address(url);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString host = address.host().toLower();
    // The name is compared as text because QHostAddress parses numeric addresses only and resolves
    // no names.
    if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback())
        return address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http");
    if (address.scheme() != QLatin1String("https"))
        return false;
    KXConfiger *config = KXConfiger::instance();
    for (const QString &own : {config->getApiUrl(), config->getAutoUpdateUrl()}) {
        const QString ownHost = QUrl(own).host().toLower();
        if (!ownHost.isEmpty() && ownHost == host)
            return true;
    }
    return false;
}

void PHPUpdater::checkUpdate()
{
    while (!shouldStop()) {
        runCycle();
        // The pause is made of short sleeps with a check before each, so a stop is noticed after
        // one step at most.
        for (int step = 0; step < m_waits.cycleSteps && !shouldStop(); ++step)
            QThread::msleep(ulong(m_waits.cycleStepMs));
    }
}

bool PHPUpdater::runCycle()
{
    // Taken at every round: the application folder is set after the
    // singleton may have been made.
    m_versionFile = KXAppPaths::path(QStringLiteral("static/version.txt"));
    const QString installed = readVersion(m_versionFile);
    // Starts as the installed version because getUpdateInfo() reads it before replacing it.
    QString version = installed;
    QString url;
    bool forcible = false;
    m_expectedDigest.clear();
    if (!getUpdateInfo(version, url, forcible) || version.isEmpty() || url.isEmpty())
        return false;
    if (version == installed)
        return false; // the server keeps naming what is installed
    if (!allowedPackageUrl(url)) {
        qCWarning(lcPhpUpdater).noquote() << "package address refused:" << QUrl(url).host();
        return false;
    }
    const QString appDir = KXAppPaths::appDir();
    // The seconds in the name keep this folder apart from one that an earlier round left behind
    // with its backups.
    m_tempDir = QStringLiteral("%1/up_temp_%2").arg(appDir).arg(QDateTime::currentSecsSinceEpoch());
    m_zipPath = m_tempDir + QStringLiteral("/up_php.zip");
    m_unzipDir = m_tempDir + QStringLiteral("/unzip_php");
    m_bakDir = m_tempDir + QStringLiteral("/bak_php");
    recreateDir(m_tempDir);
    recreateDir(m_unzipDir);
    recreateDir(m_bakDir);
    m_newVersion = version;
    m_forcible = forcible;

    for (int attempt = 0; attempt < 3 && !shouldStop(); ++attempt) {
        downloadPackage(url, m_zipPath);
        if (QFileInfo::exists(m_zipPath))
            break;
        for (int step = 0; step < m_waits.retrySteps && !shouldStop(); ++step)
            QThread::msleep(ulong(m_waits.retryStepMs));
    }
    // Also catches a stop that came during the download, before an installed file has been
    // touched.
    if (!QFileInfo::exists(m_zipPath) || shouldStop()) {
        QDir(m_tempDir).removeRecursively();
        return false;
    }
    return updateFiles();
}

bool PHPUpdater::updateFiles()
{
    QThread::msleep(ulong(m_waits.settleMs));
    bool installed = false;
    bool keepTemp = false;
    const bool verified = m_expectedDigest.isEmpty()
        || fileSha256(m_zipPath).compare(m_expectedDigest, Qt::CaseInsensitive) == 0;
    bool unpacked = false;
    const QStringList extracted = verified ? unzipArchive(m_zipPath, m_unzipDir, &unpacked) : QStringList();
    int count = 0;
    for (const QString &path : extracted) {
        // Folders are left out because the number is compared with that of the moved files below.
        if (QFileInfo(path).isFile())
            ++count;
    }
    if (!verified || !unpacked)
        qCWarning(lcPhpUpdater).noquote() << "package refused:" << (verified ? "bad archive" : "digest differs");
    qCDebug(lcPhpUpdater).noquote() << "unzip files " << count;
    if (count > 0) {
        QMap<QString, QString> backups;
        const QString appDir = KXAppPaths::appDir();
        // Has to come before the move, since restoreFiles() works from these backups. When it
        // fails nothing has been moved yet, and the temporary folder is kept.
        if (!backupFiles(m_bakDir, m_unzipDir, appDir, extracted, backups)) {
            keepTemp = true;
        } else {
            QStringList moved;
            const bool all = moveFiles(m_unzipDir, appDir, moved);
            qCDebug(lcPhpUpdater).noquote() << "copied files " << moved.size();
            // With 12 files unpacked and 11 moved, the version is not recorded and the backups are
            // put back.
            if (all && moved.size() == count) {
                // Written after the files, so that a partial move is not recorded as the new
                // version. A failed or short write counts as a failed installation and has the
                // files restored as well.
                QFile out(m_versionFile);
                if (QDir().mkpath(QFileInfo(m_versionFile).path()) && out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    && out.write(m_newVersion.toUtf8()) == m_newVersion.toUtf8().size()) {
                    installed = true;
                }
            }
            if (!installed && !restoreFiles(backups, moved))
                keepTemp = true; // the backups stay where they can be found
        }
    }
    if (!keepTemp)
        QDir(m_tempDir).removeRecursively();
    // Emitted on the thread that runs the cycle; with Qt's default connection type, receivers
    // living on another thread get it through their event loop.
    if (installed)
        emit updateFinish(m_forcible);
    return installed;
}
