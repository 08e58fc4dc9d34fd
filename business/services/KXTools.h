#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>

class FileMessage;
class IImageViewer;
class KXFileInfo;
class QImage;
class QPixmap;
class QProcess;
struct TaskItem;

// Process-wide tools: the local server tev-server, the screenshot hot key
// and capture, image previews of chat messages, and host facts.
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

    // Ends the local server and forgets the viewer.
    static void release();

    static QString getHostMacAddress();
    static QString getHostIPAddress();
    // A port that the system handed out on the loopback interface.
    static bool getAvailableListenPort(QString &port);
    static QString getFileVersion(const QString &module);
    static QString formatFileVersion(quint32 mostSignificant, quint32 leastSignificant);

    // Starts or joins the preview download of an image message; an empty
    // pointer when the preview is present or a new download was queued.
    // Never waits: the size of an image that has none is asked for on a pool
    // task (an image not fetched yet shows as downloading meanwhile); back on
    // the GUI thread the size is stored and the download chosen, if the
    // message is still there.
    static std::shared_ptr<TaskItem> downloadMsgThumbImage(FileMessage *message);
    // The best picture of an image message so far: the large preview when
    // complete, else the received part of it over the small preview.
    static QImage loadMsgImage(FileMessage *message);

    // The viewer: made by the factory on first use, deleted by release().
    using ViewerFactory = std::function<IImageViewer *()>;
    static void setImageViewerFactory(ViewerFactory factory);
    // Shows local files (or the object store's copies of keys) at index.
    static void showImages(const QStringList &paths, int index);
    // Shows image messages; the caller keeps them alive while shown.
    static void showImages(const QList<FileMessage *> &messages, int index);
    static void onShowImage();       // the viewer's current image changed
    static void onViewSourceImage(); // the full image was asked for
    static void onDownloadProgress(const KXFileInfo &file, unsigned percent);
    static void onDownloadFinished(const KXFileInfo &file, unsigned code);

private:
    static void requestImageSize(FileMessage *message);
    static std::shared_ptr<TaskItem> downloadSizedImage(FileMessage *message);

    static QKeySequence m_snapshotKey;
};
