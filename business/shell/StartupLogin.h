#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    // application is closing down (false). On the application's thread it
    // processes events while it waits.
    static bool waitUntil(const std::function<bool()> &done, int seconds, int stepMs);

    // Logs in with the access token and waits for the outcome; true on the
    // login-succeeded event.
    static bool loginWithToken(const QString &token, int waitSeconds = kTokenWaitSeconds);

    // The whole step; dialogFactory makes the login dialog (owned here while
    // it runs). True when logged in.
    static bool run(const QStringList &arguments, const std::function<QDialog *()> &dialogFactory);

    // The arguments of the next instance after a logout: the own ones (the
    // program first, earlier hand-overs left out), "skip_update", and either
    // a hand-over of the token or "logout". Empty when the hand-over cannot be
    // written.
    static QStringList restartArguments(const QStringList &ownArguments, const QString &token);
};
