#pragma once

#include "business/conversation/IChatShell.h"

// The chat layer's view of the client shell for window tests: it names the
// main window and otherwise does nothing. install() makes it current until
// it is destroyed.
class KXWindowShell : public IChatShell
{
public:
    explicit KXWindowShell(QWidget *mainWindow = nullptr);
    ~KXWindowShell() override;

    void install();
    void setMainWindow(QWidget *window) { m_window = window; }

    ChatOwnUser myself() const override { return {}; }
    bool isServiceStaff() const override { return false; }
    void setWorkStatus(int) override {}
    void notifyUIEvent(unsigned, const KXEventMessage &) override {}
    QWidget *mainWindow() const override { return m_window; }
    void showHistoryRecord(const QString &, const QDate &, const QString &) override {}

private:
    QWidget *m_window;
    bool m_installed = false;
};
