#pragma once

#include <QString>
#include <QStringList>

// The switches and settings of the browser process. Qt WebEngine reads them
// when it starts, from the environment: startBrowserRuntime sets them.
class KxCefApp
{
public:
    // Port of the developer-tools endpoint; it listens only when developer
    // tools are enabled, and only on 127.0.0.1.
    static constexpr int kRemoteDebuggingPort = 8088;

    // Switches added to the browser process's own command line; none for a
    // sub-process (non-empty processType). Nothing here loosens the engine's
    // safety: no insecure content, no file access from files.
    static QStringList browserSwitches(const QString &processType);

    // The address of the developer-tools endpoint, or empty when off.
    static QString remoteDebuggingAddress(bool devTools);

    // existing flags followed by the switches, without repeating one.
    static QString chromiumFlags(const QString &existing, const QStringList &switches);
};
