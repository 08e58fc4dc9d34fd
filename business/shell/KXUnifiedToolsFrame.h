#pragma once

#include "business/cef3/KXBrowserFrame.h"
#include "business/context/UIEventType.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

// The page of the tools web window. Besides the browser frame's own commands
// it answers three page messages (exact, case-sensitive types): a screen
// capture that goes back to the page as a PNG data URL, and two messages it
// turns into UI events. Every push notice is forwarded to the page.
//
// GUI thread. A capture runs a local event loop inside the message handler.
class KXUnifiedToolsFrame : public KXBrowserFrame
{
public:
    // The UI events this frame posts for the rest of the client.
    enum UIEvent : uint {
        ServiceOrganChanged = UIEventServiceOrganChanged,
        PointsMenuRequested = UIEventIntegral, // the main window opens the points menu of the "mine" page
    };

    explicit KXUnifiedToolsFrame(QWidget *parent = nullptr);
    ~KXUnifiedToolsFrame() override;

protected:
    // Messages outside the frame's table go to the base, which emits them.
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    using Handler = void (KXUnifiedToolsFrame::*)(const QVariantMap &params);

    void setWindowsVisible(bool visible);
    void onScreenShotStart(const QVariantMap &params);
    void onMyIntegral(const QVariantMap &params);
    void onUpdateAgent(const QVariantMap &params);

    QMap<QString, Handler> m_handlers;
};
