/*
 * Supplies the client's tools with two functions, one that builds a picture viewer whose signals
 * lead back to MessagePictures, and one that captures the desktop.
 */
#include "business/imaging/QtImagingSetup.h"

#include "business/conversation/MessagePictures.h"
#include "business/imaging/QtImageViewer.h"
#include "business/imaging/QtScreenshot.h"
#include "business/services/KXTools.h"
#include "platform/os/KXScreenSource.h"

void QtImagingSetup::install()
{
    MessagePictures::setImageViewerFactory([]() -> IImageViewer * {
        auto *viewer = new QtImageViewer;
        viewer->setWindowTitle(QStringLiteral("图片查看"));
        QObject::connect(viewer, &QtImageViewer::viewIndexChanged, viewer, [] { MessagePictures::onShowImage(); });
        QObject::connect(viewer, &QtImageViewer::viewSourceImage, viewer, [] { MessagePictures::onViewSourceImage(); });
        // The viewer has no parent and nothing here keeps the pointer, so the caller of the
        // factory takes it over.
        return viewer;
    });
    KXTools::setCaptureFunction([] {
        const KXScreenSource desktop;
        return QtScreenshot::capture(desktop);
    });
}
