#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QWidget;

// The image viewer window as the message pictures drive it. The image
// subsystem implements it over its viewer and installs a factory with
// MessagePictures::setImageViewerFactory; the viewer reports a changed index
// with MessagePictures::onShowImage and a request for the full image with
// MessagePictures::onViewSourceImage. Every call comes on the GUI thread.
class IImageViewer
{
public:
    virtual ~IImageViewer() = default;

    virtual void setImagePaths(const QStringList &paths, int index) = 0;
    virtual int currentIndex() const = 0;
    virtual void setPathAt(int index, const QString &path) = 0;
    virtual void setSourceSize(qint64 bytes) = 0; // shown on the full-image button
    virtual void showProgress(int percent) = 0;   // above 100 hides it
    virtual void setViewImage(const QImage &image) = 0;
    virtual void updateViewImage() = 0;
    virtual bool isVisible() const = 0;
    // Over the main window shrunk by 10 pixels when it is visible (may be
    // null), else at its own place; shown and activated.
    virtual void showOver(QWidget *mainWindow) = 0;
};
