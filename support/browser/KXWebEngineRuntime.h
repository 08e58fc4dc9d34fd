#pragma once

#include "support/browser/KXBrowserRuntime.h"

#include <QObject>

class QWebEngineDownloadItem;
class QWebEngineProfile;

// The runtime over Qt WebEngine and QWebChannel. Pages share the default
// profile, which keeps the engine's safe defaults: no insecure content on
// secure pages, no remote reads from local files, and local files cannot read
// other local files. Its HTTP cache is held in memory, never written to
// disk. Downloads ask the user where to save, starting in the documents
// folder. Needs the QApplication object; GUI thread.
//
// The engine starts with the first use of the profile, which holds the GUI
// thread for most of a second: making the runtime and its views does not
// start it; building the first page or warmUp() does.
class KXWebEngineRuntime : public QObject, public KXBrowserRuntime
{
    Q_OBJECT
public:
    explicit KXWebEngineRuntime(QObject *parent = nullptr);
    ~KXWebEngineRuntime() override;

    std::unique_ptr<KXBrowserView> createView() override;

    QWebEngineProfile *profile(); // starts the engine on the first call

    // Starts the engine now, so that the first page need not wait for it.
    void warmUp() { profile(); }

    // Where a download of suggestedName is offered to go.
    static QString downloadPath(const QString &suggestedName);

signals:
    // Once, as the engine's start returns: how long it held the GUI thread.
    void sgEngineStarted(qint64 tookMs);

private:
    void onDownloadRequested(QWebEngineDownloadItem *item);

    QWebEngineProfile *m_profile = nullptr;
};
