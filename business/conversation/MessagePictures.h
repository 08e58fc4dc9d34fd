#pragma once

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class FileMessage;
class IImageViewer;
class KXFileInfo;
class QImage;
struct TaskItem;

// The pictures of image messages: their previews, fetched from the object
// store by size, and the image viewer that shows them (or local files).
// GUI thread.
class MessagePictures
{
public:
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

    // Forgets the viewer and the messages made for the files it showed.
    static void release();

private:
    static void requestImageSize(FileMessage *message);
    static std::shared_ptr<TaskItem> downloadSizedImage(FileMessage *message);
};
