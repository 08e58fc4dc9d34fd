#pragma once

#include "business/cef3/KXBrowserFrame.h"

// The documents tab of the organisation page; its owner points it at the
// page. The page asks nothing of the client.
class KXDocumentBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    explicit KXDocumentBrowser(QWidget *parent = nullptr) : KXBrowserFrame(parent) {}

protected:
    void onJsMessage(const QString &type, const QVariantMap &) override { logUnhandledCommand(type); }
};
