/*
 * Listens to one view's signals and turns them into bridge events, a context menu or key reports
 * to the chat shell. The creation signal also opens the gate in getBrowser(), which the menu
 * commands pass through, so they do nothing before the page exists.
 */
#include "business/cef3/ClientHandler.h"

#include "business/conversation/IChatShell.h"
#include "platform/core/KXEventMessage.h"
#include "platform/os/KXHotKey.h"
#include "platform/services/KXConfiger.h"
#include "support/browser/KXBrowserView.h"

#include <QMenu>
#include <QPoint>
#include <QUrl>
#include <QWidget>

ClientHandler::ClientHandler()
    : m_event(std::make_unique<Cef3Event>())
{
}

ClientHandler::~ClientHandler() = default;

void ClientHandler::connectEvent(QObject *receiver, const char *member)
{
    QObject::connect(m_event.get(), SIGNAL(Cef3Communication(Cef3EventType, QString)), receiver, member);
}

void ClientHandler::disconnectEvent()
{
    // Drops every connection of the bridge, whoever the receiver is.
    m_event->disconnect();
}

void ClientHandler::attach(KXBrowserView *view)
{
    m_browser = view;
    connect(view, &KXBrowserView::sgCreated, this, &ClientHandler::onCreated);
    connect(view, &KXBrowserView::sgMessage, this, &ClientHandler::onMessage);
    connect(view, &KXBrowserView::sgContextMenuRequested, this, &ClientHandler::onContextMenuRequested);
    connect(view, &KXBrowserView::sgKeyPressed, this, &ClientHandler::onKeyPressed);
}

KXBrowserView *ClientHandler::getBrowser() const
{
    // The QPointer turns null by itself when the view is destroyed, so the flag may stay set.
    return m_browserCreated ? m_browser.data() : nullptr;
}

QList<ClientHandler::MenuEntry> ClientHandler::contextMenuEntries(bool devTools)
{
    QList<MenuEntry> entries;
    if (devTools)
        entries.append({ShowDevTools, QStringLiteral("开发者工具")});
    entries.append({ReloadPage, QStringLiteral("重新加载")});
    return entries;
}

// The result says whether the command was handled here, not whether something happened: a reload
// is carried out and still returns false.
bool ClientHandler::onContextMenuCommand(int command)
{
    KXBrowserView *browser = getBrowser();
    if (!browser)
        return false;
    const QString current = browser->url().toDisplayString();
    switch (command) {
    case ShowDevTools:
        browser->showDevTools(QStringLiteral("调试 - %1").arg(current), m_parentWindow);
        return true;
    case ReloadPage:
        // Both addresses are compared in display form, since current is already in it. Started on
        // page A and now on page B, the command loads A; still on A, or without a start address,
        // it reloads in place.
        if (m_startUrl.isEmpty() || QUrl(m_startUrl, QUrl::TolerantMode).toDisplayString() == current)
            browser->reload();
        else
            browser->load(QUrl(m_startUrl));
        return false;
    default:
        return false;
    }
}

// Ctrl+F5, for example, becomes option 2 and info "116". The event number is not set here but
// given by onKeyPressed().
KXEventMessage ClientHandler::keyReport(int qtKey, int qtModifiers)
{
    KXEventMessage message;
    message.setOptionEnum(KXHotKey::windowsModifiers(Qt::KeyboardModifiers(qtModifiers)));
    message.setInfoString(QString::number(KXHotKey::windowsKeyCode(qtKey)));
    return message;
}

void ClientHandler::onCreated()
{
    // A repeated creation signal is swallowed, so receivers get event 0 once per handler.
    if (!m_browserCreated) {
        m_browserCreated = true;
        emit m_event->Cef3Communication(Cef3BrowserCreated, QStringLiteral("cef3 create finished."));
    }
}

void ClientHandler::onMessage(const QString &text)
{
    emit m_event->Cef3Communication(Cef3PageMessage, text);
}

void ClientHandler::onContextMenuRequested(const QPoint &globalPos)
{
    QMenu menu(m_parentWindow);
    for (const MenuEntry &entry : contextMenuEntries(KXConfiger::instance()->enableDevTools()))
        menu.addAction(entry.label)->setData(entry.command);
    // exec() returns null when the menu is dismissed, and then no command runs.
    if (QAction *chosen = menu.exec(globalPos))
        onContextMenuCommand(chosen->data().toInt());
}

void ClientHandler::onKeyPressed(int key, int modifiers)
{
    IChatShell::current()->notifyUIEvent(IChatShell::PageKeyPressed, keyReport(key, modifiers));
}
