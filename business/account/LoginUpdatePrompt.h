#pragma once

#include "business/account/LoginUpdateCheck.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The login dialog's start-up update check: asks in the background whether a
// newer client exists, offers it (a required one is only announced) and
// starts the updater. sgFinished() tells the dialog how to go on; it comes
// once per start(), on the GUI thread, and not at all when the prompt is
// destroyed first.
class LoginUpdatePrompt : public QObject
{
    Q_OBJECT
public:
    // Shows a message box over the dialog; returns the button pressed
    // (CKXMessageBox values).
    using MessageBox = std::function<int(bool question, const QString &title, const QString &text, int buttons)>;
    // Starts the updater detached, its arguments as separate items. False
    // with the reason in error when it did not start.
    using UpdaterStarter = std::function<bool(const QString &program, const QStringList &arguments,
                                              QString *error)>;

    LoginUpdatePrompt(MessageBox messageBox, UpdaterStarter starter, QObject *parent = nullptr);

    // Asks on the pool; the answer is handled when it is back.
    void start();

    // The client's starter: the program must be an executable file; it runs
    // in the application directory.
    static bool startDetached(const QString &program, const QStringList &arguments, QString *error);

signals:
    // closeDialog: the updater runs, or a required update could not start;
    // otherwise the login goes on.
    void sgFinished(bool closeDialog);

private:
    void onReply(const LoginUpdateCheck::Reply *reply); // null: no answer
    int showMessage(bool question, const QString &title, const QString &text, int buttons);

    MessageBox m_messageBox;
    UpdaterStarter m_starter;
};
