#pragma once

#include "business/cef3/Cef3Event.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class KXBrowserView;
class KXEventMessage;
class QPoint;
class QWidget;

// Serves one embedded page: reports its creation once and carries its
// messages to the browser frame through the Cef3Event bridge, and decides
// what the user can do with the page directly: the context menu (developer
// tools, reload), and key presses the page leaves unhandled, which are
// reported as UI event 1017 so that the client's shortcuts still work.
// GUI thread.
class ClientHandler : public QObject
{
    Q_OBJECT
public:
    enum MenuCommand { ShowDevTools = 999, ReloadPage = 998 };
    struct MenuEntry
    {
        int command;
        QString label;
    };

    ClientHandler();
    ~ClientHandler() override;

    // The bridge signal, Cef3Communication(Cef3EventType, QString), to a slot
    // of receiver, with the automatic connection type.
    void connectEvent(QObject *receiver, const char *member);
    void disconnectEvent();
    Cef3Event *event() const { return m_event.get(); }

    // Starts serving the view; event 0 follows its creation.
    void attach(KXBrowserView *view);
    KXBrowserView *getBrowser() const; // null before attach or after the view is gone

    void setParentWindow(QWidget *window) { m_parentWindow = window; }
    void setStartUrl(const QString &url) { m_startUrl = url; }
    QString startUrl() const { return m_startUrl; }

    // The page's context menu: "开发者工具" first when developer tools are
    // enabled, then "重新加载".
    static QList<MenuEntry> contextMenuEntries(bool devTools);
    // Runs a menu command; true when it was handled here (developer tools).
    bool onContextMenuCommand(int command);

    // UI event 1017 for a key press: option = Windows modifier mask (Alt 1,
    // Ctrl 2, Shift 4), info = the Windows key code in decimal.
    static KXEventMessage keyReport(int qtKey, int qtModifiers);

private:
    void onCreated();
    void onMessage(const QString &text);
    void onContextMenuRequested(const QPoint &globalPos);
    void onKeyPressed(int key, int modifiers);

    QPointer<KXBrowserView> m_browser;
    QPointer<QWidget> m_parentWindow;
    bool m_browserCreated = false;
    std::unique_ptr<Cef3Event> m_event;
    QString m_startUrl;
};
