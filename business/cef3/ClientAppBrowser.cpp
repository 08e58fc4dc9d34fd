/*
 * Joins a page's view to its handler. The constructor takes the view from the current runtime and
 * attaches the handler, which from then on decides whether the browser counts as existing. Loading
 * and resizing ask it first and do nothing until creation is reported.
 */
#include "business/cef3/ClientAppBrowser.h"

#include "business/cef3/ClientHandler.h"
#include "support/browser/KXBrowserRuntime.h"
#include "support/browser/KXBrowserView.h"

#include <QUrl>
#include <QWidget>

ClientAppBrowser::ClientAppBrowser()
    : m_handler(std::make_unique<ClientHandler>())
{
    if (KXBrowserRuntime *runtime = KXBrowserRuntime::current()) {
        m_view = runtime->createView();
        m_handler->attach(m_view.get());
    }
}

ClientAppBrowser::~ClientAppBrowser()
{
    // Receivers are cut off first, then the handler goes while the view it served still exists;
    // the view follows as a member.
    m_handler->disconnectEvent();
    m_handler.reset();
}

void ClientAppBrowser::connectEvent(QObject *receiver, const char *member)
{
    m_handler->connectEvent(receiver, member);
}

void ClientAppBrowser::createBrowser(QWidget *parent)
{
    m_handler->setParentWindow(parent ? parent->window() : nullptr);
    if (m_view)
        m_view->create(parent);
}

void ClientAppBrowser::loadUrl(const QString &url)
{
    if (url.isEmpty())
        return;
    // The address is remembered even when no browser exists yet, but it is not queued: the caller
    // has to load again after event 0.
    if (m_firstUrl.isEmpty()) {
        m_firstUrl = url;
        m_handler->setStartUrl(url);
    }
    if (hasBrowser())
        m_view->load(QUrl(url, QUrl::TolerantMode));
}

void ClientAppBrowser::resize(const QRect &rect)
{
    if (hasBrowser())
        m_view->setGeometry(rect);
}

void ClientAppBrowser::executeJavaScript(const QString &code)
{
    // The view hops to its own thread; it is made before and destroyed after
    // every caller's frame, so reading the pointer needs no lock.
    if (m_view)
        m_view->runScript(code);
}

bool ClientAppBrowser::hasBrowser() const
{
    return m_handler->getBrowser() != nullptr;
}
