#pragma once

#include <QString>

// Builds every path under the application directory, always with "/".
// The application directory is the executable's folder unless the host or a
// test sets another one before anything is opened.
class KXAppPaths
{
public:
    static QString appDir();
    static void setAppDir(const QString &dir);

    // appDir() joined with a fixed relative path of our own ("localdb/x.db").
    static QString path(const QString &relative);

    // Joins a name that came from outside (a server, a peer, a page) to root.
    // Returns an empty text when the name is empty, absolute, holds a ".."
    // segment or a control character, or would leave root once resolved
    // (symbolic links included).
    static QString childPath(const QString &root, const QString &name);
};
