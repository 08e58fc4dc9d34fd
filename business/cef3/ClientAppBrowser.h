#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class ClientHandler;
class KXBrowserView;
class QWidget;

// The browser side of one embedded page: owns the page's view (made by the
// installed browser runtime) and its handler, creates the view in a host
// widget, loads addresses and runs scripts. Each browser frame holds one.
// GUI thread, except executeJavaScript, which any thread may call.
class ClientAppBrowser
{
public:
    ClientAppBrowser();
    ~ClientAppBrowser();
    ClientAppBrowser(const ClientAppBrowser &) = delete;
    ClientAppBrowser &operator=(const ClientAppBrowser &) = delete;

    void connectEvent(QObject *receiver, const char *member);
    // Asynchronous: the handler's event 0 reports the browser.
    void createBrowser(QWidget *parent);
    // The first non-empty address is kept as the page's start address (the
    // reload command goes back to it). Nothing loads before the browser
    // exists.
    void loadUrl(const QString &url);
    void resize(const QRect &rect);
    // Runs a script built by KXScript in the page; dropped while no browser
    // exists. Any thread.
    void executeJavaScript(const QString &code);

    ClientHandler *handler() const { return m_handler.get(); }
    KXBrowserView *view() const { return m_view.get(); } // null without a runtime
    bool hasBrowser() const;

private:
    QString m_firstUrl;
    std::unique_ptr<KXBrowserView> m_view;
    std::unique_ptr<ClientHandler> m_handler;
};
