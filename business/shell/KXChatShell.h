#pragma once

#include "business/conversation/IChatShell.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The chat layer's view of the client shell: the own account from the data
// context, UI events through the event receiver, the main window. The main
// window installs one for its lifetime.
//
// Threads: notifyUIEvent from any thread; the rest on the GUI thread.
class KXChatShell : public IChatShell
{
public:
    using HistoryHandler = std::function<void(const QString &sessionId, const QDate &day, const QString &title)>;

    explicit KXChatShell(QWidget *mainWindow = nullptr);

    ChatOwnUser myself() const override;
    bool isServiceStaff() const override;
    void setWorkStatus(int state) override;
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override;
    QWidget *mainWindow() const override;
    QString servicePhone() const override;
    QWidget *webMainWindow() const override;
    // The handler when one is set, else the chat layer's own history window.
    void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title) override;

    static void setHistoryHandler(HistoryHandler handler);

private:
    QPointer<QWidget> m_mainWindow;
};
