/*
 * Forwards process-level requests to the classes under platform/os. Registering a key creates the
 * one static KXSingleInstance and unregistering deletes it, while the key look-ups use static
 * functions and need no registration first. Both font calls convert the path in the same way, so
 * that a removal names the file the add used.
 */
#include "platform/core/AppHelper.h"

#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLogCategories.h"
#include "platform/os/KXCrashHandler.h"
#include "platform/os/KXFontRegistry.h"
#include "platform/os/KXSingleInstance.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

// Non-null from the first registration attempt, even a failed one, until
// unregisterKeyInSharedMemory().
KXSingleInstance *AppHelper::m_pSharedMemory = nullptr;

namespace {

// Callers written for Windows turn "/" into "\"; here "\" is an ordinary file
// name character, so such a path is read back with "/" when it names nothing.
QString localFontPath(const QString &fontFile)
{
    // A path that exists as written is kept, backslashes included. Otherwise fonts\a.ttf becomes
    // fonts/a.ttf, whether or not that file exists.
    if (!fontFile.contains(QLatin1Char('\\')) || QFileInfo::exists(fontFile))
        return fontFile;
    QString path = fontFile;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

void AppHelper::setUnhandledExceptionFilter()
{
    // The client installs the filter before its application object exists,
    // when the application directory cannot be asked for yet; it is then the
    // executable's folder.
    const QString dumpDir = QCoreApplication::instance() ? KXAppPaths::path(QStringLiteral("dmp"))
                                                         : KXCrashHandler::executableDumpDir();
    if (!KXCrashHandler::install(dumpDir))
        qCWarning(lcKxPlatform) << "crash handler not installed";
}

bool AppHelper::isKeyRegisterInSharedMemory(const QString &key)
{
    QString error;
    const bool taken = KXSingleInstance::isKeyTaken(key, &error);
    if (!taken)
        qCDebug(lcKxPlatform).noquote() << key << "shared memory attach error: " + error;
    return taken;
}

bool AppHelper::registerKeyInSharedMemory(const QString &key, const QString &data)
{
    if (m_pSharedMemory)
        return false;
    m_pSharedMemory = new KXSingleInstance;
    if (!m_pSharedMemory->take(key, data)) {
        qCWarning(lcKxPlatform).noquote()
            << key << "shared memory create error: " + m_pSharedMemory->errorString();
        // The object is kept after a failure, so a retry has to call unregisterKeyInSharedMemory()
        // first.
        return false;
    }
    return true;
}

QString AppHelper::getRegisterData(const QString &key)
{
    QString error;
    const QString data = KXSingleInstance::data(key, &error);
    // Tests for null, not empty: a key held with an empty text is no error.
    if (data.isNull())
        qCDebug(lcKxPlatform).noquote() << key << "shared memory attach error: " + error;
    return data;
}

void AppHelper::unregisterKeyInSharedMemory()
{
    delete m_pSharedMemory;
    // Without the reset, the next registration would be refused and a second release would delete
    // the object twice.
    m_pSharedMemory = nullptr;
}

void AppHelper::addFont(const QString &resourceFile, const QString &fontFile)
{
    const QString path = localFontPath(fontFile);
    // Must come before the add: afterwards it would take out the font just added.
    KXFontRegistry::removeFont(path, resourceFile);
    if (KXFontRegistry::addFont(path) < 0)
        qDebug().noquote() << "AddFontResource fail :" << path;
}

void AppHelper::removeFont(const QString &resourceFile, const QString &fontFile)
{
    KXFontRegistry::removeFont(localFontPath(fontFile), resourceFile);
}

KXWindowHandle AppHelper::getHwndByProcessId(unsigned long processId)
{
    return KXWindowLookup::windowForProcess(qint64(processId));
}
