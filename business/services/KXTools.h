#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>

class QPixmap;

// Process-wide tools: the local server tev-server, the screenshot hot key
// and capture, and host facts.
// Called on the GUI thread unless said otherwise.
class KXTools
{
public:
    using CaptureFunction = std::function<std::shared_ptr<QPixmap>()>;

    static constexpr int kServerAttempts = 3;
    static constexpr int kServerStartTimeoutMs = 30000;

    // Starts "<app dir>/tev-server" on a free loopback port, up to three
    // attempts; it counts as started once its port answers. Then the tools
    // host becomes "http://localhost:<port>". Nothing without the program.
    static void startLocalServer();
    static bool isLocalServerRunning(); // read by the browser frame
    static QString localServerPort();   // empty when not running

    static void registerGlobalShotcut();
    // The built-in capture, filled in by the image subsystem; null (or no
    // capture installed) gives an empty pointer.
    static void setCaptureFunction(CaptureFunction capture);
    static std::shared_ptr<QPixmap> snapshot();
    // A capture for the user, left on the clipboard (emptied first): by the
    // outside program that the setting kSnapshotProgramKey names in the
    // application directory, the window staying responsive while it runs;
    // by the built-in capture when the setting is empty. A call while a
    // capture runs returns at once.
    static constexpr const char *kSnapshotProgramKey = "SnapshotProgram";
    static void startSnapshot();

    // Ends the local server.
    static void release();

    static QString getHostMacAddress();
    static QString getHostIPAddress();
    // A port that the system handed out on the loopback interface.
    static bool getAvailableListenPort(QString &port);
    static QString getFileVersion(const QString &module);
    static QString formatFileVersion(quint32 mostSignificant, quint32 leastSignificant);

private:
    static QKeySequence m_snapshotKey;
};
