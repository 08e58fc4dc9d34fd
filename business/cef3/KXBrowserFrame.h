#pragma once

#include "business/cef3/Cef3Event.h"
#include "business/cef3/ClientAppBrowser.h"
#include "business/services/PushMessage.h"
#include "platform/core/KXEventMessage.h"
#include "platform/services/FileOpener.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>

class CLoadingWnd;
class KXFileInfo;

// Shows one web page of the service and is the client's end of the page
// bridge. Page commands (JSON texts the page passes to
// window.cpp.JS_COMMUNICATION) are handled here, by the installed operation
// table, or by onJsMessage of a subclass. Scripts for the page wait until it
// reports "removeloading"; the wait is bounded and a navigation drops them.
// A page that fails to load (no connection, an HTTP error status) is covered
// by the client's own error view with a reload link, never left showing the
// server's text. Push notices and the client's numbered events arrive from
// the installed KXPageEventFeed.
//
// GUI thread, except executeJavaScript, which pool tasks may call.
class KXBrowserFrame : public QFrame
{
    Q_OBJECT
public:
    // The most scripts that wait for a page; further ones are dropped.
    static constexpr int kMaxPendingScripts = 256;
    // Console echoes longer than this are cut and end in "......".
    static constexpr int kConsoleEchoLimit = 1000;

    explicit KXBrowserFrame(QWidget *parent = nullptr);
    ~KXBrowserFrame() override;

    // With force false an address equal to the current one is not loaded
    // again. Before the browser exists the address waits.
    void loadUrl(const QString &url, bool force = false);
    // Like loadUrl with force, without encoding or comparison.
    void setUrl(const QString &url);
    // Runs the script once the page is ready, else queues it. quiet: neither
    // logged nor echoed (scripts carrying credentials). script must come from
    // KXScript. Any thread.
    void executeJavaScript(const QString &script, bool quiet = false);
    // A line in the page's console (masked and cut). Lines of one turn of
    // the event loop go to the page together, in order. Any thread.
    void consoleLog(const QString &text);
    bool isPageReady() const;
    void resizeBrowser();
    // Whether the page shown now is one of the client's own (the installed
    // runtime's trusted origins). GUI thread.
    bool isOwnPage() const;

    QString currentUrl() const { return m_currentUrl; }
    // Null while no load has failed. Its reload link reloads the page and
    // shows the loading state until the outcome is known.
    CLoadingWnd *errorView() const { return m_errorView; }

public slots:
    // Reached from other threads through a queued invocation by name.
    void showInfoDialog(QString title, QString info);
    virtual void doReload();
    // Connected by the client shell to the push-notice and event relays.
    void on_message_received(PushMessage message);
    void on_event_message(uint type, KXEventMessage msg);

signals:
    void jsCommnad(QString type, QVariantMap params);
    void closeBrowser();
    void removeLoading();

protected slots:
    void OnBrowserEvent(Cef3EventType type, const QString &cmdline);
    void onMediaStatusChanged(MediaStatus status);

protected:
    virtual void onJsCommand(const QString &text);
    virtual void onJsMessage(const QString &type, const QVariantMap &params);
    virtual void onBrowserCreated();
    virtual void openFile(const QVariantMap &params);
    virtual void notifyOpenFileState(int state);
    void onFileDownloadComplete(std::unique_ptr<KXFileInfo> file);
    virtual void onPushMessage(const PushMessage &message);
    virtual void onEventMessage(uint type, const KXEventMessage &message);

    void setPushForwarding(bool forward) { m_forwardPush = forward; }
    // For page commands that nothing handles: a warning that names the
    // type only (the parameters may carry credentials).
    void logUnhandledCommand(const QString &type) const;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    QString m_pendingUrl;
    QString m_currentUrl;
    ClientAppBrowser m_app;
    bool m_browserCreated = false;
    bool m_pageReady = false; // guarded by m_scriptMutex
    bool m_closing = false;
    bool m_forwardPush = false;
    FileOpener m_fileOpener;
    QList<QPair<QString, bool>> m_pendingScripts; // guarded by m_scriptMutex

private:
    void setPageReady(bool ready);
    void dropPendingScripts();
    void runPageScript(const QString &script, bool quiet);
    void flushConsole();
    void onLoadFinished(bool ok);
    QString logName() const; // "<object name>: ", or empty
    void hideErrorView();

    mutable std::mutex m_scriptMutex;
    std::mutex m_consoleMutex;
    QStringList m_consoleLines; // guarded by m_consoleMutex
    CLoadingWnd *m_errorView = nullptr; // made on the first failed load
};
