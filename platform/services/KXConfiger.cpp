/*
 * Keeps the client's settings in memory and stores some of them in an INI file. init() must come
 * first: it opens the file, then loads the stored values or sets up a new file with empty URLs.
 * Before that, getValue() returns empty text and writeValue() drops the value. Setters such as
 * setApiUrl() change the member and the file, while the IM server and tools host setters change
 * memory only. Separate mutexes guard the settings object, the tools host with the URL derived
 * from it, and the IM server values.
 */
#include "platform/services/KXConfiger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>

namespace {

constexpr unsigned kConfigValueType = 5;

const char kApiUrlKey[] = "ApiUrl";
const char kAutoUpdateUrlKey[] = "AutoUpdateUrl";
const char kToolsHostKey[] = "ToolsHost";
const char kClientTypeKey[] = "ClientType";
const char kDevToolsKey[] = "DevTools";
const char kAppSloganKey[] = "AppSlogan";
const char kAboutUrlKey[] = "AboutUrl";
const char kHelpUrlKey[] = "HelpUrl";

// An unquoted INI value with a comma reads back as a list; the file's text is
// what callers want.
QString settingText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key, QString());
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

KXConfiger *KXConfiger::instance()
{
    // A function-local static is constructed once; concurrent first callers
    // wait until it exists. It is deleted at exit.
    static const std::unique_ptr<KXConfiger> object(createInstance());
    return object.get();
}

KXConfiger *KXConfiger::createInstance()
{
    // The settings object keeps a pointer to the locale codec, which lives in
    // Qt's global data. Creating that data first makes it outlive this object,
    // whose settings may still write with the codec when deleted at exit.
    QTextCodec::codecForLocale();
    return new KXConfiger;
}

KXConfiger::KXConfiger()
    : ValueObject(kConfigValueType)
{
}

KXConfiger::~KXConfiger() = default;

void KXConfiger::init(const QString &path)
{
    // Asked before the code below can create the file, since the answer chooses between loading
    // and first-time set-up.
    const bool exists = QFileInfo::exists(path);
    {
        std::lock_guard<std::mutex> locker(m_settingsMutex);
        m_filePath = path;
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // The codec must be set before the first value is read, or non-ASCII text would be decoded
        // without it.
        m_settings->setIniCodec(QTextCodec::codecForLocale());
    }

    const QDir folder = QFileInfo(path).absoluteDir();
    // mkpath(".") creates the folder itself together with any missing parents.
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));

    if (exists) {
        std::lock_guard<std::mutex> locker(m_settingsMutex);
        m_autoUpdateUrl = settingText(*m_settings, QLatin1String(kAutoUpdateUrlKey));
        m_apiUrl = settingText(*m_settings, QLatin1String(kApiUrlKey));
        {
            // Taken inside the settings lock. Code that needs both mutexes must keep this order,
            // or two threads could block each other.
            std::lock_guard<std::mutex> urlLocker(m_urlMutex);
            m_toolsHost = settingText(*m_settings, QLatin1String(kToolsHostKey));
        }
        m_clientType = settingText(*m_settings, QLatin1String(kClientTypeKey));
        m_devTools = settingText(*m_settings, QLatin1String(kDevToolsKey));
        m_appSlogan = settingText(*m_settings, QLatin1String(kAppSloganKey));
        return;
    }

    // The IM server settings stay not ready: they only come with the server's
    // client configuration after login.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    // These setters lock m_settingsMutex through writeValue(), and std::mutex is not recursive, so
    // the lock below may only be taken after them.
    setApiUrl(QString());
    setAutoUpdateUrl(QString());
    std::lock_guard<std::mutex> locker(m_settingsMutex);
    m_settings->sync();
}

QString KXConfiger::getValue(const QString &key) const
{
    std::lock_guard<std::mutex> locker(m_settingsMutex);
    if (!m_settings)
        return QString();
    return settingText(*m_settings, key);
}

void KXConfiger::writeValue(const QString &key, const QString &value)
{
    std::lock_guard<std::mutex> locker(m_settingsMutex);
    if (!m_settings)
        return;
    m_settings->setValue(key, value);
    // Writes the change out at once instead of leaving it to Qt's event loop, and picks up changes
    // other programs made to the file.
    m_settings->sync();
}

// Before init() only the member changes, and init() then replaces it with the stored URL or an
// empty one.
void KXConfiger::setApiUrl(QString url)
{
    m_apiUrl = url;
    writeValue(QLatin1String(kApiUrlKey), url);
}

QString KXConfiger::getApiUrl() const
{
    return m_apiUrl;
}

void KXConfiger::setAutoUpdateUrl(QString url)
{
    m_autoUpdateUrl = url;
    writeValue(QLatin1String(kAutoUpdateUrlKey), url);
}

QString KXConfiger::getAutoUpdateUrl() const
{
    return m_autoUpdateUrl;
}

void KXConfiger::setAboutUrl(QString url)
{
    m_aboutUrl = url;
    writeValue(QLatin1String(kAboutUrlKey), url);
}

QString KXConfiger::getAboutUrl() const
{
    return m_aboutUrl;
}

void KXConfiger::setHelpUrl(QString url)
{
    m_helpUrl = url;
    writeValue(QLatin1String(kHelpUrlKey), url);
}

QString KXConfiger::getHelpUrl() const
{
    return m_helpUrl;
}

void KXConfiger::setClientType(QString type)
{
    m_clientType = type;
    writeValue(QLatin1String(kClientTypeKey), type);
}

// Returns a display label, not the stored number. Text that is empty or not a number converts to 0
// and so gets the default label; type 2 has no label.
QString KXConfiger::getClientType() const
{
    switch (m_clientType.toInt()) {
    case 1:
        return QStringLiteral("试运行");
    case 2:
        return QString();
    case 3:
        return QStringLiteral("开发");
    default:
        return QStringLiteral("测试");
    }
}

void KXConfiger::setToolsHost(QString host)
{
    // An empty host is ignored, so it cannot wipe out one that is already known.
    if (host.isEmpty())
        return;
    std::lock_guard<std::mutex> locker(m_urlMutex);
    m_toolsHost = host;
}

QString KXConfiger::getToolsHost() const
{
    std::lock_guard<std::mutex> locker(m_urlMutex);
    return m_toolsHost;
}

QString KXConfiger::getBusinessBaseUrl()
{
    std::lock_guard<std::mutex> locker(m_urlMutex);
    // Worked out on first use and then kept. An empty result is not kept, so a call made before
    // the host is known does no harm: the next one tries again.
    if (m_businessBaseUrl.isEmpty())
        m_businessBaseUrl = businessBaseUrlOf(m_toolsHost);
    return m_businessBaseUrl;
}

// Cuts after the first "#", which is kept, or else before the first slash from index 10 on, which
// is dropped. With an https scheme the slashes at 6 and 7 are skipped; a five-letter host puts the
// next one at 13, so 13 characters remain. With neither mark the text is returned whole.
QString KXConfiger::businessBaseUrlOf(const QString &toolsHost)
{
    int end = toolsHost.indexOf(QLatin1Char('#'));
    if (end >= 0)
        ++end;
    else
        end = toolsHost.indexOf(QLatin1Char('/'), 10); // past the scheme's "//"
    return end < 0 ? toolsHost : toolsHost.left(end);
}

void KXConfiger::setImServer(QString domain, QString host, unsigned int port)
{
    // All four values change under one lock, so a thread that sees isImConfigReady() return true
    // also gets the matching domain, host and port.
    std::lock_guard<std::mutex> locker(m_imMutex);
    m_baseDomain = domain;
    m_imHost = host;
    m_imPort = port;
    m_imConfigReady = true;
}

bool KXConfiger::isImConfigReady() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_imConfigReady;
}

QString KXConfiger::baseDomain() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_baseDomain;
}

QString KXConfiger::getBaseDomain() const
{
    return baseDomain();
}

QString KXConfiger::getImHost() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_imHost;
}

unsigned int KXConfiger::getImPort() const
{
    std::lock_guard<std::mutex> locker(m_imMutex);
    return m_imPort;
}

// baseDomain() takes m_imMutex itself, so this and the getters below must not hold it. A base
// domain "x" gives "@x"; an empty one gives just "@".
QString KXConfiger::getDomain() const
{
    return QStringLiteral("@%1").arg(baseDomain());
}

QString KXConfiger::getDomainSub() const
{
    return QStringLiteral("@%1/tavo").arg(baseDomain());
}

QString KXConfiger::getMucDomain() const
{
    return QStringLiteral("@muc.%1").arg(baseDomain());
}

QString KXConfiger::getMucBaseDomain() const
{
    return QStringLiteral("muc.%1").arg(baseDomain());
}

void KXConfiger::setAppKey(const QString &key)
{
    m_appKey = key;
}

// The reference follows the member: a caller that keeps it sees later setAppKey() calls, so copy
// it to hold on to a value.
const QString &KXConfiger::getAppKey() const
{
    return m_appKey;
}

// Not written to the file, so the stored slogan returns when init() next loads it.
void KXConfiger::setAppSlogan(const QString &slogan)
{
    m_appSlogan = slogan;
}

const QString &KXConfiger::getAppSlogan() const
{
    return m_appSlogan;
}

void KXConfiger::setSingleGroup(const QString &groupId)
{
    m_singleGroup = groupId;
}

const QString &KXConfiger::getSingleGroup() const
{
    return m_singleGroup;
}

void KXConfiger::setVersionCode(int code)
{
    m_versionCode = code;
}

int KXConfiger::getVersionCode() const
{
    return m_versionCode;
}

void KXConfiger::setDebugMode(bool debug)
{
    m_debugMode = debug;
}

bool KXConfiger::debugMode() const
{
    return m_debugMode;
}

bool KXConfiger::enableDevTools() const
{
    // Only the exact text "1" turns the tools on; "true", "01" or a missing key leaves them off.
    return m_devTools == QLatin1String("1");
}
