// transcript_picture FILE: writes a picture of a whole conversation holding
// every kind of message, each once from a peer and once from the user, as
// the transcript draws it (offscreen), for a person to look at. Exits 0 with
// the picture written, 1 when it could not be written or came out blank,
// 2 on a usage error.

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/chat/KXMixedConversation.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewScene.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace TranscriptPictureLocal {

const QString kSession = QStringLiteral("organ_0_12_1001_5_20001@muc.kx.picture");

// Blank: tiny, or too few colours to hold text and bubbles.
bool looksDrawn(const QImage &image)
{
    if (image.width() < 200 || image.height() < 400)
        return false;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() > 16;
}

} // namespace TranscriptPictureLocal

int main(int argc, char **argv)
{
    namespace L = TranscriptPictureLocal;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: transcript_picture FILE.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    QTemporaryDir dir;
    KXAppPaths::setAppDir(dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    fileConversation(L::kSession, mixedConversation(L::kSession, 2 * mixedKindCount(), dir.path()));

    CTRVGraphicsView view(nullptr);
    view.configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, new MyChatViewModelAccess(L::kSession), 1));
    view.resize(700, 600);
    view.show();
    view.loadSessionMessages(L::kSession, CTRVGraphicsView::kAllTypes);
    QCoreApplication::processEvents();
    view.updateItems();

    // The whole scene, not just what the view's window shows.
    const QRectF scene = view.chatScene()->sceneRect();
    QImage image(scene.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#f5f6f7")));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    view.chatScene()->render(&painter, QRectF(QPointF(0, 0), scene.size()), scene);
    painter.end();

    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return 1;
    }
    const QImage written(out);
    if (written.isNull() || !L::looksDrawn(written)) {
        std::fprintf(stderr, "%s came out blank\n", qPrintable(out));
        return 1;
    }
    std::printf("%s %dx%d, %d messages\n", qPrintable(QFileInfo(out).absoluteFilePath()), written.width(),
                written.height(), view.getCount());
    return 0;
}
