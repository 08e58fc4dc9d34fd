#pragma once

#include <QString>
#include <QStringList>

// The one JSON argument the client starts the updater with.
struct UpdateArgument
{
    QString appPath; // the client's program file; must lie in the updater's folder
    QString appName;
    QString url;     // the package
    QString title;   // the line under the logo
    QString sha256;  // the package's digest when the update information has one
};

// Reads the last of arguments (the earlier ones are ignored) into argument.
// appDir is the updater's own folder. Every refusal is logged; the ones the
// user must see (no such program, no package address) are put in shownError,
// which stays empty otherwise.
bool parseArguments(const QStringList &arguments, const QString &appDir, UpdateArgument &argument,
                    QString *shownError);

// The name of the lock that lets one updater at a time work on a client.
QString updaterLockKey(const QString &appPath);
