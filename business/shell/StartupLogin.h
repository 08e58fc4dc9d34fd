#pragma once

#include "business/shell/KXRestartHandover.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;

// The login step of start-up: a restart hands over a token (logged in
// directly) or an account and password (given to the login dialog); without
// a hand-over, or when the token login fails or brings no event in time, the
// login dialog runs.
//
// Threads: GUI thread only; the waits process events.
class StartupLogin
{
public:
    static constexpr int kTokenWaitSeconds = 6;
    static constexpr int kWaitStepMs = 100;

    StartupLogin() = delete;

    // Waits until done() holds (true), or until the time has passed or the
    // application is closing down (false); done() is asked after each step.
    // On the application's thread it runs the event loop while it waits
    // (events are delivered, nothing spins); elsewhere it sleeps.
    static bool waitUntil(const std::function<bool()> &done, int seconds, int stepMs);

    // Logs in with the access token and waits for the outcome: the first
    // login event decides, true when it is the login-succeeded event.
    static bool loginWithToken(const QString &token, int waitSeconds = kTokenWaitSeconds);

    // What the command line hands over to this instance. The newest wins:
    // the last hand-over argument whose file can be read, or the last
    // "restart|<token>" argument; the files of older hand-overs are removed
    // unread. Bare "restart" and other forms hand over nothing.
    static KXRestartHandover::Content handover(const QStringList &arguments,
                                               const QString &folder = KXRestartHandover::defaultFolder());

    // The command line as the log shows it: one argument a line, and an
    // argument beginning with "restart" as "restart" alone.
    static QString loggedArguments(const QStringList &arguments);

    // The whole step; dialogFactory makes the login dialog (owned here while
    // it runs). True when logged in. With acceptedDialog given, a dialog that
    // logged in is handed over there (hidden) instead of deleted, so that its
    // teardown can wait until the next window is up.
    static bool run(const QStringList &arguments, const std::function<QDialog *()> &dialogFactory,
                    std::unique_ptr<QDialog> *acceptedDialog = nullptr);

    // The arguments of the next instance after a logout: the own ones (the
    // program first; what earlier restarts added left out, so nothing piles
    // up), "skip_update", and either a hand-over of the token or "logout".
    // Empty when the hand-over cannot be written.
    static QStringList restartArguments(const QStringList &ownArguments, const QString &token);
};
