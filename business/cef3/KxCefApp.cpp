/*
 * Computes the browser's switches, debugging address and flag string from the arguments alone;
 * applying them is left to the caller.
 */
#include "business/cef3/KxCefApp.h"

QStringList KxCefApp::browserSwitches(const QString &processType)
{
    if (!processType.isEmpty())
        return {};
    return {QStringLiteral("--in-process-gpu"), QStringLiteral("--renderer-process-limit=2")};
}

QString KxCefApp::remoteDebuggingAddress(bool devTools)
{
    if (!devTools)
        return QString();
    return QStringLiteral("127.0.0.1:%1").arg(kRemoteDebuggingPort);
}

QString KxCefApp::chromiumFlags(const QString &existing, const QStringList &switches)
{
    QStringList flags = existing.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &flag : switches) {
        // Whole flags are compared: an existing "--renderer-process-limit=4" does not keep
        // "--renderer-process-limit=2" from being added after it.
        if (!flags.contains(flag))
            flags << flag;
    }
    return flags.join(QLatin1Char(' '));
}
