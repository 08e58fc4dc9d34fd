/*
 * Decides trust by comparing strings brought to one form. addOrigin() and isTrusted() both pass
 * URLs through originOf(), and folders are stored as clean absolute paths ending in a slash.
 * scriptCondition() writes the same two lists into a JavaScript expression, which holds them as
 * they were when it was built.
 */
#include "support/browser/KXOriginPolicy.h"

#include "support/browser/KXScript.h"

#include <QDir>
#include <QJsonArray>

namespace {

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    // Marks a scheme that has no web origin here; originOf() then returns an empty string.
    return -1;
}

} // namespace

QString KXOriginPolicy::originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || defaultPort(scheme) < 0)
        return QString();
    // A missing port becomes the scheme's default, so an https URL without a port equals the one
    // that spells out 443.
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(url.port(defaultPort(scheme)));
}

void KXOriginPolicy::addOrigin(const QString &origin)
{
    addOrigin(QUrl(origin));
}

void KXOriginPolicy::addOrigin(const QUrl &url)
{
    const QString origin = originOf(url);
    if (!origin.isEmpty() && !m_origins.contains(origin))
        m_origins << origin;
}

void KXOriginPolicy::addFolder(const QString &folder)
{
    // A relative folder is ignored, since isTrusted() compares from the start of an absolute path.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return;
    QString clean = QDir::cleanPath(folder);
    // The closing slash makes the prefix test stop at a folder boundary: "/a/pages/" does not
    // match "/a/pages2/x.html".
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    if (!m_folders.contains(clean))
        m_folders << clean;
}

bool KXOriginPolicy::isTrusted(const QUrl &url) const
{
    if (url.isLocalFile()) {
        // A file URL with a host names a place on another machine, so the folders do not apply to
        // it.
        if (!url.host().isEmpty())
            return false;
        // Resolves ".." before the prefix test: "/a/pages/../x.html" becomes "/a/x.html" and no
        // longer lies under "/a/pages/".
        const QString path = QDir::cleanPath(url.toLocalFile());
        for (const QString &folder : m_folders) {
            if (path.startsWith(folder))
                return true;
        }
        return false;
    }
    const QString origin = originOf(url);
    return !origin.isEmpty() && m_origins.contains(origin);
}

QString KXOriginPolicy::scriptCondition() const
{
    // location.origin leaves out a default port; compare on the same form.
    QJsonArray origins;
    for (const QString &origin : m_origins) {
        const QUrl url(origin);
        // An http origin ending in ":80" loses the port, while one with port 9999 stays as stored.
        origins.append(url.port() == defaultPort(url.scheme()) ? QStringLiteral("%1://%2").arg(url.scheme(), url.host())
                                                               : origin);
    }
    // Both lists are filled in by a single two-argument arg(), so a "%2" inside a folder name is
    // not replaced in its turn.
    QJsonArray folders;
    for (const QString &folder : m_folders)
        folders.append(folder);
    // A file page is judged by its decoded path; a path with ".." never
    // reaches here in a loaded page (the engine resolves it), but the check
    // refuses one anyway.
    return QStringLiteral("(function(l){var o=%1,f=%2;"
                          "if(l.protocol==='file:'){if(l.host)return false;var p=decodeURIComponent(l.pathname);"
                          "if(p.indexOf('/../')>=0)return false;"
                          "for(var i=0;i<f.length;++i){if(p.indexOf(f[i])===0)return true;}return false;}"
                          "return o.indexOf(l.origin)>=0;})(location)")
        .arg(KXScript::literal(origins), KXScript::literal(folders));
}
