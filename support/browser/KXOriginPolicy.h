#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Which pages are the client's own and may talk to it: pages of the listed
// web origins (scheme, host and port: the local server, the configured
// service hosts) and local files inside the listed folders (pages the client
// wrote itself). Everything else is foreign. A value type; thread-safe to
// read.
class KXOriginPolicy
{
public:
    // An origin such as "http://127.0.0.1:9999"; a trailing path is ignored,
    // the default port of the scheme is filled in.
    void addOrigin(const QString &origin);
    void addOrigin(const QUrl &url);
    // A local folder; files beneath it (after resolving "..") are trusted.
    void addFolder(const QString &folder);

    bool isTrusted(const QUrl &url) const;
    bool isEmpty() const { return m_origins.isEmpty() && m_folders.isEmpty(); }

    // The same decision as a JavaScript expression over the page's own
    // location, for the script that decides whether a page gets the bridge.
    QString scriptCondition() const;

    static QString originOf(const QUrl &url); // "scheme://host:port", empty when it has none

private:
    QStringList m_origins; // "scheme://host:port"
    QStringList m_folders; // absolute, clean, ending in "/"
};
