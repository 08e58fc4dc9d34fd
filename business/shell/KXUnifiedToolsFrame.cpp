#include "business/shell/KXUnifiedToolsFrame.h"

#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXTools.h"
#include "support/browser/KXScript.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include <memory>

namespace {

// The writer's quality argument; for PNG it chooses the compression effort.
constexpr int kPngQuality = 20;

QString pngDataUrl(const QPixmap &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be encoded still answers, with the bare prefix.
    if (!picture.toImage().save(&buffer, "PNG", kPngQuality))
        bytes.clear();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

KXUnifiedToolsFrame::KXUnifiedToolsFrame(QWidget *parent)
    : KXBrowserFrame(parent)
{
    setPushForwarding(true);
    m_handlers.insert(QStringLiteral("ScreenShotStart"), &KXUnifiedToolsFrame::onScreenShotStart);
    m_handlers.insert(QStringLiteral("myintegral"), &KXUnifiedToolsFrame::onMyIntegral);
    m_handlers.insert(QStringLiteral("updateAgent"), &KXUnifiedToolsFrame::onUpdateAgent);
}

KXUnifiedToolsFrame::~KXUnifiedToolsFrame() = default;

void KXUnifiedToolsFrame::setWindowsVisible(bool visible)
{
    // The main window first, then the tools window that holds this page.
    QWidget *mainWindow = getMainWindow();
    if (mainWindow)
        mainWindow->setVisible(visible);
    QWidget *toolsWindow = window();
    if (toolsWindow != this && toolsWindow != mainWindow)
        toolsWindow->setVisible(visible);
}

void KXUnifiedToolsFrame::onJsMessage(const QString &type, const QVariantMap &params)
{
    const auto handler = m_handlers.constFind(type);
    if (handler != m_handlers.constEnd())
        (this->*handler.value())(params);
    else
        KXBrowserFrame::onJsMessage(type, params);
}

void KXUnifiedToolsFrame::onScreenShotStart(const QVariantMap &params)
{
    const bool hide = params.value(QStringLiteral("isHide")).toBool();
    if (hide)
        setWindowsVisible(false);

    // Returns when the user has finished; an empty pointer for a cancelled
    // capture or while another capture is still running.
    const std::shared_ptr<QPixmap> picture = KXTools::snapshot();
    if (picture) {
        const QJsonObject answer{{QStringLiteral("value"), pngDataUrl(*picture)}};
        const QString json = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        // Quiet: the picture shows whatever was on the user's screen, and
        // its text runs to megabytes; neither belongs in a log.
        executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.ScreenShotFinish"), {json}), true);
    } else {
        executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.ScreenShotCancel"), {QStringLiteral("{}")}));
    }

    if (hide)
        setWindowsVisible(true);
}

void KXUnifiedToolsFrame::onMyIntegral(const QVariantMap &)
{
    EventMessageReceiver::instance()->notifyUIEvent(PointsMenuRequested, KXEventMessage());
}

void KXUnifiedToolsFrame::onUpdateAgent(const QVariantMap &)
{
    EventMessageReceiver::instance()->notifyUIEvent(ServiceOrganChanged, KXEventMessage());
}
