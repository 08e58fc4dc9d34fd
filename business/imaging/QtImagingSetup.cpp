#include "business/imaging/QtImagingSetup.h"

#include "business/imaging/QtImageViewer.h"
#include "business/imaging/QtScreenshot.h"
#include "business/services/KXTools.h"
#include "platform/os/KXScreenSource.h"

void QtImagingSetup::install()
{
    KXTools::setImageViewerFactory([]() -> IImageViewer * {
        auto *viewer = new QtImageViewer;
        viewer->setWindowTitle(QStringLiteral("图片查看"));
        QObject::connect(viewer, &QtImageViewer::viewIndexChanged, viewer, [] { KXTools::onShowImage(); });
        QObject::connect(viewer, &QtImageViewer::viewSourceImage, viewer, [] { KXTools::onViewSourceImage(); });
        return viewer;
    });
    KXTools::setCaptureFunction([] {
        const KXScreenSource desktop;
        return QtScreenshot::capture(desktop);
    });
}
