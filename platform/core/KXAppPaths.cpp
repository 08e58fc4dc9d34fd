/*
 * Keeps one application directory for the whole process behind a mutex and builds slash-separated
 * paths from it. Fixed relative names are simply appended, while names from outside go through
 * childPath, which checks their text first and then compares resolved locations on disk.
 */
#include "platform/core/KXAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {

std::mutex g_mutex;
QString g_appDir;

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// The deepest existing ancestor's canonical form with the rest appended, so
// that a link anywhere on the way is resolved before the prefix test.
QString canonicalised(const QString &path)
{
    // With /data/link pointing to /mnt/x and nothing below it, /data/link/new/a.txt is cut back to
    // /data/link while rest grows to /new/a.txt, giving /mnt/x/new/a.txt.
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
        if (existing.isEmpty())
            existing = QStringLiteral("/");
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

QString KXAppPaths::appDir()
{
    std::lock_guard<std::mutex> locker(g_mutex);
    // Empty means not set, so setAppDir with an empty text brings the executable's folder back.
    if (g_appDir.isEmpty())
        return QCoreApplication::applicationDirPath();
    return g_appDir;
}

void KXAppPaths::setAppDir(const QString &dir)
{
    std::lock_guard<std::mutex> locker(g_mutex);
    g_appDir = QDir::fromNativeSeparators(dir);
    while (g_appDir.size() > 1 && g_appDir.endsWith(QLatin1Char('/')))
        g_appDir.chop(1);
}

QString KXAppPaths::path(const QString &relative)
{
    return appDir() + QLatin1Char('/') + relative;
}

QString KXAppPaths::childPath(const QString &root, const QString &name)
{
    const QString normalised = QDir::fromNativeSeparators(name);
    if (normalised.isEmpty() || hasControlCharacter(normalised) || QDir::isAbsolutePath(normalised)
        || normalised.startsWith(QLatin1Char('/')) || normalised.contains(QLatin1Char(':')))
        return QString();
    const QStringList segments = normalised.split(QLatin1Char('/'));
    // Tested before cleanPath, which would fold a/../b into b and hide the segment.
    if (segments.contains(QStringLiteral("..")))
        return QString();

    const QString cleanRoot = QDir::cleanPath(QDir::fromNativeSeparators(root));
    const QString joined = QDir::cleanPath(cleanRoot + QLatin1Char('/') + normalised);
    const QString realRoot = canonicalised(cleanRoot);
    const QString realJoined = canonicalised(joined);
    // The added slash stops root /a/files from accepting /a/files2/x, and also refuses a name such
    // as "." that resolves to root itself.
    if (!realJoined.startsWith(realRoot + QLatin1Char('/')))
        return QString();
    return joined;
}
